// The JSON reader's nesting limit, which keeps every later walk of a value within the stack,
// holds however the text around the nesting is written.

#include <gtest/gtest.h>

#include <string>

#include "platform/content/Json.h"

namespace plimble {
namespace {

std::string Lists(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST(Json, NestingPastTheLimitIsRefusedAfterEveryKindOfComment) {
    // The parser ends a line comment at "\n", "\r" or a NUL; each must end it for the count too.
    for (const std::string& before : {std::string(), std::string("// c\n"), std::string("// c\r"),
                                      std::string("// c\0", 5), std::string("/* [ */"), std::string("\"[\", ")}) {
        SCOPED_TRACE(before);
        const std::string text = "[" + before + Lists(kMaxJsonDepth) + "]";
        try {
            (void)ParseJsonText(text, "deep.json");
            ADD_FAILURE() << "read";
        } catch (const JsonSyntaxError& e) {
            EXPECT_NE(std::string(e.what()).find("nested more than 4096 deep"), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW((void)ParseJsonText("// c\r" + Lists(kMaxJsonDepth), "deep.json"));
}

}  // namespace
}  // namespace plimble
