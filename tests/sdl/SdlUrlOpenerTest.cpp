// The URL opener of the desktop and the browser: which addresses reach the system, and what a
// failing system call says.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "sdl/SdlUrlOpener.h"

namespace plimble {
namespace {

// The opener gets its system call as a function, so the lambda records what would reach the system
// and no browser starts. Its 0 stands for success.
TEST(SdlUrlOpener, HandsOnlyWebAndMailAddressesToTheSystem) {
    std::vector<std::string> handedOn;
    SdlUrlOpener opener([&](const char* address) {
        handedOn.emplace_back(address);
        return 0;
    });
    struct Case {
        std::string address;
        std::string refusal;  // empty: opened
    };
    // Follows the address as it was given, so for the empty one the message reads "the desktop
    // cannot open : only http, ...", with nothing before the colon.
    const std::string notWeb = ": only http, https and mailto addresses are opened";
    const Case cases[] = {
        {"https://plimble.example/apps", ""},
        {"http://plimble.example/apps", ""},
        {"HTTPS://plimble.example/apps", ""},
        {"mailto:hello@plimble.example", ""},
        {"market://details?id=abc", "the desktop cannot open market://details?id=abc" + notWeb},
        {"file:///etc/passwd", "the desktop cannot open file:///etc/passwd" + notWeb},
        {"javascript:alert(1)", "the desktop cannot open javascript:alert(1)" + notWeb},
        {"intent://details#Intent;end", "the desktop cannot open intent://details#Intent;end" + notWeb},
        {"plimble.example/apps", "the desktop cannot open plimble.example/apps" + notWeb},
        {"", "the desktop cannot open " + notWeb},
        {"https://plimble.example/\u202Eexe.gpj", "the desktop cannot open an address holding the direction control U+202E"},
        {"https://plimble.example/\u2067apps", "the desktop cannot open an address holding the direction control U+2067"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The list is shared by all cases: without this, an address opened earlier would make the
        // next refusal fail.
        handedOn.clear();
        OpenResult result = opener.Open(c.address);
        EXPECT_EQ(result.ok, c.refusal.empty());
        if (c.refusal.empty()) {
            EXPECT_EQ(handedOn, std::vector<std::string>{c.address});
        } else {
            EXPECT_TRUE(handedOn.empty());
            EXPECT_EQ(result.error, c.refusal);
        }
    }
}

TEST(SdlUrlOpener, FailingSystemCallIsAnError) {
    // SDL_SetError stores the text for SDL_GetError and returns -1, so this one call both fails
    // and leaves the reason that the expected message ends with.
    SdlUrlOpener opener([](const char*) { return SDL_SetError("no browser is installed"); });
    OpenResult result = opener.Open("https://plimble.example/apps");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "the desktop cannot open https://plimble.example/apps: no browser is installed");
}

}  // namespace
}  // namespace plimble
