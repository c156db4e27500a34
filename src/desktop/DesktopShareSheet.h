#pragma once
// The desktop has no share sheet: the text goes to the clipboard, and a short notice on
// screen tells the player so ("Copied to the clipboard: <subject>").

#include <functional>
#include <string>

#include "platform/services/ShareSheet.h"

namespace plimble {

class DesktopShareSheet final : public ShareSheet {
public:
    // Shows a one-line notice on screen; the drawing code owns how and for how long.
    using ShowNotice = std::function<void(const std::string& notice)>;

    explicit DesktopShareSheet(ShowNotice showNotice);
    void Share(const std::string& subject, const std::string& text) override;

private:
    ShowNotice showNotice_;
};

}  // namespace plimble
