#include "browser/WebShareSheet.h"

#include <emscripten.h>

#include <utility>

namespace plimble {

namespace {

// 1 when the browser's share sheet took the text, 0 when it went to the clipboard. The
// browser answers both later; a refusal there (the user closed the sheet) is the user's.
EM_JS(int, plimble_web_share, (const char* subject, const char* text), {
    const title = UTF8ToString(subject);
    const body = UTF8ToString(text);
    if (navigator.share) {
        navigator.share({title: title, text: body}).catch(() => {});
        return 1;
    }
    if (navigator.clipboard) navigator.clipboard.writeText(body).catch(() => {});
    return 0;
});

}  // namespace

WebShareSheet::WebShareSheet(ShowNotice showNotice) : showNotice_(std::move(showNotice)) {}

void WebShareSheet::Share(const std::string& subject, const std::string& text) {
    if (plimble_web_share(subject.c_str(), text.c_str()) == 0 && showNotice_) showNotice_("Copied to the clipboard: " + subject);
}

}  // namespace plimble
