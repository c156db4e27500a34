// A bidirectional control reorders the text after it on the screen, so that an ad id or an
// address would show as another ("gpj.exe" shown as "exe.jpg"): every place that checks outside
// names and addresses refuses them, naming the control.

#include <gtest/gtest.h>

#include <string>

#include "ads/PictureName.h"
#include "core/OutwardLinks.h"
#include "platform/services/WebRules.h"

namespace plimble {
namespace {

TEST(DirectionControl, AdIdsLinksAndFetchedAddressesRefuseEveryOne) {
    struct Case {
        const char* encoded;
        const char* named;  // nullptr: not a direction control, and allowed
    };
    const Case cases[] = {
        {"\u061C", "U+061C"}, {"\u200E", "U+200E"}, {"\u200F", "U+200F"}, {"\u202A", "U+202A"},
        {"\u202B", "U+202B"}, {"\u202C", "U+202C"}, {"\u202D", "U+202D"}, {"\u202E", "U+202E"},
        {"\u2066", "U+2066"}, {"\u2067", "U+2067"}, {"\u2068", "U+2068"}, {"\u2069", "U+2069"},
        // Their neighbours are ordinary text.
        {"\u061B", nullptr}, {"\u200D", nullptr}, {"\u2010", nullptr}, {"\u2029", nullptr}, {"\u202F", nullptr},
        {"\u2065", nullptr}, {"\u206A", nullptr}, {"\u00e9", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        const std::string id = std::string("gpj") + c.encoded + "exe.png";
        const std::string link = std::string("https://apps.example/") + c.encoded + "gpj";
        const std::string refusal = c.named ? std::string("it holds a direction control (") + c.named + ")" : "";
        EXPECT_EQ(PictureNameProblem(id), refusal);
        EXPECT_EQ(IsOpenableAddress(link), !c.named);
        EXPECT_EQ(MoreAppsTextProblem(link), refusal);
        EXPECT_EQ(WebRules::SchemeOf(link), c.named ? WebRules::Scheme::Other : WebRules::Scheme::Web);
        if (c.named) {
            EXPECT_EQ(WebRules::OtherRefusal(link), "is refused: " + refusal);
        }
    }
    EXPECT_EQ(WebRules::OtherRefusal("ftp://example.org/"), "is refused: only http and https addresses are fetched");
}

}  // namespace
}  // namespace plimble
