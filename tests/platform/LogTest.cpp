// The log keeps one message to one line of well-formed UTF-8, whatever outside text it carries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace plimble {
namespace {

// Sends awkward messages through the log and compares the text that comes out: one test checks
// exact lines through both sinks, the other checks the length limit on the static SafeMessage
// alone.
TEST(Log, OutsideTextCannotForgeLinesOrBreakTheEncoding) {
    struct Case {
        std::string message;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"Song End", "Song End"},
        {"settings: unknown key \"a\n1.000 [system] quit\"", "settings: unknown key \"a\\n1.000 [system] quit\""},
        {"name\r\tend\x01\x7f", "name\\r\\tend\\x01\\x7f"},
        {"caf\xc3\xa9 \xc2\x85next", "caf\xc3\xa9 \\u0085next"},  // U+0085 breaks lines for some readers
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},
    };
    Log log;
    std::vector<std::string> sunk;
    log.SetSink([&](const std::string& line) { sunk.push_back(line); });
    log.SetConsoleSink([&](const std::string& line) { sunk.push_back(line); });
    for (const Case& c : cases) {
        sunk.clear();
        log.Write(c.message);
        log.WriteConsole(c.message);
        // Two calls must give two lines; this asserts because the indexes below would be out of
        // range with fewer.
        ASSERT_EQ(sunk.size(), 2u);
        EXPECT_EQ(sunk[0], "0.000 " + c.line);
        EXPECT_EQ(sunk[1], c.line);
    }
}

TEST(Log, ALongMessageIsCutAtACharacterWithAMarker) {
    // Escaping makes text longer, so the limit must hold for the result: each newline becomes the
    // two characters \n, and each unfinished \xe2 becomes the three-byte replacement character,
    // 9000 bytes for 3000.
    for (const std::string& message : {std::string(Log::kMaxMessageBytes, 'a') + "tail",
                                       "x" + std::string(Log::kMaxMessageBytes, '\n'), "x" + std::string(3000, '\xe2')}) {
        std::string safe = Log::SafeMessage(message);
        EXPECT_LE(safe.size(), Log::kMaxMessageBytes + Log::kCutMarker.size());
        EXPECT_TRUE(safe.ends_with(Log::kCutMarker)) << safe.substr(safe.size() - 20);
        EXPECT_EQ(safe.find('\n'), std::string::npos);
    }
    // Exactly at the limit the message comes back whole, without the marker.
    EXPECT_EQ(Log::SafeMessage(std::string(Log::kMaxMessageBytes, 'a')), std::string(Log::kMaxMessageBytes, 'a'));
}

}  // namespace
}  // namespace plimble
