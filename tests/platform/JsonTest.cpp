// The JSON reader's nesting limit, which keeps every later walk of a value within the stack,
// holds however the text around the nesting is written; numbers read back as they were written.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <limits>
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

// What the dump writes, a scene file reads back as the same value (-0 as 0, which equals it):
// the float's shortest text, the extremes included, and every whole number of int32. 1e3 and
// 2.0 are whole numbers.
TEST(Json, EveryNumberTheDumpWritesReadsBackAsItsValue) {
    using Float = std::numeric_limits<float>;
    for (const float value : {Float::max(), -Float::max(), std::nextafter(Float::max(), 0.0f), Float::min(),
                              Float::denorm_min(), -Float::denorm_min(), Float::epsilon(), 0.1f, -0.0f, 16777216.0f,
                              1e15f, 3.0e38f, 1.17549421e-38f}) {
        const std::string text = FloatToJson(value).dump();
        SCOPED_TRACE(text);
        std::string problem;
        const std::optional<float> read = FloatFromJson(ParseJsonText(text, "dump.json"), problem);
        ASSERT_TRUE(read) << problem;
        EXPECT_EQ(*read, value);
    }
    struct Whole {
        const char* text;
        int value;
    };
    for (const Whole& w : {Whole{"2147483647", 2147483647}, Whole{"-2147483648", -2147483647 - 1}, Whole{"1e3", 1000},
                           Whole{"2.0", 2}, Whole{"-2.147483648e9", -2147483647 - 1}, Whole{"-0.0", 0}}) {
        SCOPED_TRACE(w.text);
        std::string problem;
        EXPECT_EQ(IntFromJson(ParseJsonText(w.text, "dump.json"), problem), w.value) << problem;
    }
}

}  // namespace
}  // namespace plimble
