// The URL opener of the desktop and the browser: which addresses reach the system, and what a
// failing system call says.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "sdl/SdlUrlOpener.h"

namespace plimble {
namespace {

TEST(SdlUrlOpener, HandsOnlyWebAndMailAddressesToTheSystem) {
    std::vector<std::string> handedOn;
    SdlUrlOpener opener([&](const char* address) {
        handedOn.emplace_back(address);
        return 0;
    });
    struct Case {
        const char* address;
        bool isOpened;
    };
    const Case cases[] = {
        {"https://plimble.example/apps", true},
        {"http://plimble.example/apps", true},
        {"HTTPS://plimble.example/apps", true},
        {"mailto:hello@plimble.example", true},
        {"market://details?id=abc", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://details#Intent;end", false},
        {"plimble.example/apps", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        handedOn.clear();
        OpenResult result = opener.Open(c.address);
        EXPECT_EQ(result.ok, c.isOpened);
        if (c.isOpened) {
            EXPECT_EQ(handedOn, std::vector<std::string>{c.address});
        } else {
            EXPECT_TRUE(handedOn.empty());
            EXPECT_EQ(result.error, std::string("the desktop cannot open ") + c.address +
                                        ": only http, https and mailto addresses are opened");
        }
    }
}

TEST(SdlUrlOpener, FailingSystemCallIsAnError) {
    SdlUrlOpener opener([](const char*) { return SDL_SetError("no browser is installed"); });
    OpenResult result = opener.Open("https://plimble.example/apps");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "the desktop cannot open https://plimble.example/apps: no browser is installed");
}

}  // namespace
}  // namespace plimble
