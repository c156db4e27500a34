#pragma once
// Opens an address with the desktop's browser or mail program through SDL_OpenURL. Only
// http, https and mailto addresses go to the system: anything else (a store's market://
// link, a file, a script) is reported as an error, so that the game falls back to its web
// address, and an address from a downloaded file cannot start another program.

#include <functional>
#include <string>

#include "platform/services/UrlOpener.h"

namespace plimble {

class SdlUrlOpener final : public UrlOpener {
public:
    // The system call: 0 when the address was handed on; otherwise SDL's error says why.
    using SystemOpen = std::function<int(const char* address)>;

    explicit SdlUrlOpener(SystemOpen systemOpen = DefaultSystemOpen());
    OpenResult Open(const std::string& address) override;

private:
    static SystemOpen DefaultSystemOpen();

    SystemOpen systemOpen_;
};

}  // namespace plimble
