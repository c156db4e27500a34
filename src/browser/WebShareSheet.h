#pragma once
// The browser's share sheet where it has one (phones, some desktops); elsewhere the text
// goes to the clipboard and a notice on screen says so, as on the desktop.

#include <functional>
#include <string>

#include "platform/services/ShareSheet.h"

namespace plimble {

class WebShareSheet final : public ShareSheet {
public:
    using ShowNotice = std::function<void(const std::string& notice)>;

    explicit WebShareSheet(ShowNotice showNotice);
    void Share(const std::string& subject, const std::string& text) override;

private:
    ShowNotice showNotice_;
};

}  // namespace plimble
