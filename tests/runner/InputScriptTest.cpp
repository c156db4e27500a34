// Input scripts: every kind of line read, bad lines refused by number with what was expected,
// and the touches and mouse a script plays frame by frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "runner/InputScript.h"
#include "runner/InputScriptPlayer.h"

namespace plimble {
namespace {

// Script text goes through ParseInputScript, and the tests check either the events it gives or
// what an InputScriptPlayer returns for each clock time it is stepped to. The Show functions turn
// events and touches into short text, so a whole run can be compared as a map from frame number to
// line and a failure prints something readable. Play parses, steps and collects such a map. Tests
// that need exact times, the mouse or a moving object step a player themselves. A player remembers
// which fingers are down between steps, so each test steps it forward in time.
constexpr int kFps = 60;

// With %g a number has at most six significant digits and no trailing zeros, so 640.0 prints as
// "640" and 1e-3 as "0.001", and tiny rounding errors do not upset the comparisons.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string Show(const InputEvent& e) {
    // The verb's enum value is the index here, so these names must stand in the enum's order.
    static const char* const kVerbs[] = {"tap", "doubletap", "swipe", "drag", "hold", "touches"};
    std::string s = Number(e.time) + " " + kVerbs[static_cast<int>(e.verb)];
    // A point on an object prints as its path, since it has no pixels until a player looks it up.
    for (const ScriptPoint& p : e.points) s += p.IsObject() ? " @" + p.path : " " + Number(p.pixels.x) + "," + Number(p.pixels.y);
    return s + " " + Number(e.seconds);
}

// "0B 640,360" for finger 0 beginning at (640, 360); phases B, M, S, E.
std::string Show(const Touch& t) {
    // Indexed by the phase's enum value, so the letters must keep the enum's order.
    static const char kPhases[] = "BMSEC";
    return std::to_string(t.fingerId) + kPhases[static_cast<int>(t.phase)] + " " + Number(t.position.x) + "," +
           Number(t.position.y);
}

// Plays the script at 60 fps from frame 0 to `lastFrame`; frames with no touches and no errors
// are left out of the result. The clock is summed frame by frame, as a frame loop keeps it, so
// it runs a little early (frame 120 at 1.9999999999999978 s).
std::map<int, std::string> Play(const std::string& text, int lastFrame,
                                InputScriptPlayer::Resolver resolver = [](const std::string&) { return InputScriptPlayer::Aim{}; }) {
    // A script that does not parse throws out of here and fails the calling test.
    InputScriptPlayer player(ParseInputScript(text, "in.txt"), std::move(resolver));
    std::map<int, std::string> frames;
    double time = 0;
    for (int i = 0; i <= lastFrame; ++i, time += 1.0 / kFps) {
        InputFrame f = player.Step(time);
        std::string line;
        // Touches keep the player's own order, so the expected strings check the order as well as
        // the contents. Errors follow the touches, so a frame with both gives one line joined by "
        // | ".
        for (const Touch& t : f.touches) line += (line.empty() ? "" : " | ") + Show(t);
        for (const std::string& e : f.errors) line += (line.empty() ? "" : " | ") + e;
        if (!line.empty()) frames[i] = line;
    }
    return frames;
}

TEST(InputScriptParse, ReadsEveryKindOfLine) {
    struct Case {
        const char* line;
        const char* event;
    };
    // Beyond the plain forms these cover tabs and extra spaces, a # straight after a field, a
    // negative coordinate, a duration of 0, an exponent, and the carriage return that a file with
    // Windows line ends leaves on each line. A tap has no duration and shows 0.
    const Case cases[] = {
        {"1.0 tap 640 360", "1 tap 640,360 0"},
        {"  2.5\ttap   @Canvas/Menu/Tile3   ", "2.5 tap @Canvas/Menu/Tile3 0"},
        {"3 doubletap @Mary # twice", "3 doubletap @Mary 0"},
        {"4.0 swipe 900 400 500 400 0.2      # from, to, seconds", "4 swipe 900,400 500,400 0.2"},
        {"6.0 drag @Stickers/Cow @Shadows/Cow 0.8", "6 drag @Stickers/Cow @Shadows/Cow 0.8"},
        {"6.5 drag 10.5 -3 @Shadows/Cow 0", "6.5 drag 10.5,-3 @Shadows/Cow 0"},
        {"9.0 hold @Canvas/ExitButton 2.2", "9 hold @Canvas/ExitButton 2.2"},
        {"12.0 touches 2 600 300 700 300 0.5  # two fingers", "12 touches 600,300 700,300 0.5"},
        {"0 touches 1 @A 1e-3", "0 touches @A 0.001"},
        {"1.5 tap 1 2#no space before the comment", "1.5 tap 1,2 0"},
        {"1.5 tap 1 2\r", "1.5 tap 1,2 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        InputScript script = ParseInputScript(std::string("# a script\n\n") + c.line + "\n", "in.txt");
        // An assert, because the checks below read events[0] and would run off an empty vector.
        ASSERT_EQ(script.events.size(), 1u);
        EXPECT_EQ(Show(script.events[0]), c.event);
        EXPECT_EQ(script.events[0].line, 3u);
    }
}

TEST(InputScriptParse, TouchesTakesTenFingers) {
    std::string line = "1 touches 10";
    // Gives the points 0,5 to 9,5. Ten is the most that is accepted; a count of 11 is among the
    // refused lines further down.
    for (int i = 0; i < 10; ++i) line += " " + std::to_string(i) + " 5";
    EXPECT_EQ(ParseInputScript(line + " 0.5", "in.txt").events.at(0).points.size(), 10u);
}

TEST(InputScriptParse, SortsByTimeKeepingTheFileOrderOfEqualTimes) {
    InputScript script = ParseInputScript("2 tap 1 1\n1 tap 2 2\n2 tap 3 3\n0.5 hold 4 4 1\n", "in.txt");
    std::vector<size_t> lines;
    for (const InputEvent& e : script.events) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<size_t>{4, 2, 1, 3}));
}

TEST(InputScriptParse, RefusesABadLineByNumberSayingWhatWasExpected) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The message quotes the fields where the expected thing should have been. In "swipe 1 2 0.5"
    // the duration is read as the start of the missing end point, so 0.5 is quoted. 1e39 fits a
    // double but not a float and is refused as a coordinate, while 1e400 is too big even for a
    // double and is refused as a time. Control characters and quotes inside a field come out as
    // \x01 and \x22, so they cannot garble the message.
    const Case cases[] = {
        {"1.0 tap 640", "tap needs a point (X Y or @path), got \"640\""},
        {"1.0 tap", "tap needs a point (X Y or @path), got nothing"},
        {"1.0 tap @", "tap needs a point (X Y or @path), got \"@\""},
        {"1.0 tap 640 abc", "tap needs a point (X Y or @path), got \"640 abc\""},
        {"1.0 tap 1e39 5", "tap needs a point (X Y or @path), got \"1e39\""},
        {"1.0 doubletap nan 5", "doubletap needs a point (X Y or @path), got \"nan\""},
        {"1.0 swipe 1 2 0.5", "swipe needs an end point (X Y or @path), got \"0.5\""},
        {"1.0 drag @A @B", "drag needs its duration in seconds (a number >= 0), got nothing"},
        {"1.0 hold 5 5 -1", "hold needs its duration in seconds (a number >= 0), got \"-1\""},
        {"1.0 hold 5 5 inf", "hold needs its duration in seconds (a number >= 0), got \"inf\""},
        {"-1 tap 5 5", "expected the event's time in seconds (a number >= 0) first, got \"-1\""},
        {"nan tap 5 5", "expected the event's time in seconds (a number >= 0) first, got \"nan\""},
        {"1e400 tap 5 5", "expected the event's time in seconds (a number >= 0) first, got \"1e400\""},
        {"tap 5 5", "expected the event's time in seconds (a number >= 0) first, got \"tap\""},
        {"1.0", "expected a verb after the time: tap, doubletap, swipe, drag, hold, touches or close"},
        {"1.0 pinch 5 5", "unknown verb \"pinch\"; expected tap, doubletap, swipe, drag, hold, touches or close"},
        {"1.0 touches 11 0 0 0.5", "touches needs a finger count from 1 to 10, got \"11\""},
        {"1.0 touches 0 0.5", "touches needs a finger count from 1 to 10, got \"0\""},
        {"1.0 touches 99999999999999999999 1 1", "touches needs a finger count from 1 to 10, got \"99999999999999999999\""},
        {"1.0 touches 2.0 1 1 2 2 0.5", "touches needs a finger count from 1 to 10, got \"2.0\""},
        {"1.0 touches 2 600 300 0.5", "touches needs point 2 of 2 (X Y or @path), got \"0.5\""},
        {"1.0 tap 5 5 5", "unexpected \"5\" after the tap event (a comment starts with #)"},
        {"1.0 hold 5 5 1 // held", "unexpected \"//\" after the hold event (a comment starts with #)"},
        {"1.0 tapp\x01\"x 5 5", "unknown verb \"tapp\\x01\\x22x\"; expected tap, doubletap, swipe, drag, hold, touches or close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line is third of four, after a comment and a good line and before another good
        // one. One bad line refuses the whole script, and the number reported is that of the line
        // in the file, not of the event.
        try {
            (void)ParseInputScript(std::string("# warm-up\n0.5 tap 1 2\n") + c.line + "\n4 tap 1 2\n", "in.txt");
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            // The std::string on the right makes this a comparison of text, which two char
            // pointers would not give.
            EXPECT_EQ(e.what(), "in.txt:3: " + std::string(c.error));
        }
    }
}

TEST(InputScriptParse, QuotesOnlyTheStartOfAVeryLongField) {
    try {
        (void)ParseInputScript("1 tap " + std::string(100000, '7'), "in.txt");
        FAIL() << "accepted";
    } catch (const InputScriptError& e) {
        // Of the 100000 digits only the first 40 are quoted, with "..." to show the cut, so the
        // message stays short enough to read.
        EXPECT_EQ(e.what(), "in.txt:1: tap needs a point (X Y or @path), got \"" + std::string(40, '7') + "...\"");
    }
}

TEST(InputScriptParse, AnUnreadableFileIsAnInputScriptError) {
    // The same exception type as for a bad line, so one catch covers a script that cannot be read
    // and one that cannot be understood.
    EXPECT_THROW((void)LoadInputScript("/nonexistent/in.txt"), InputScriptError);
}

TEST(InputScriptPlayer, TapBeginsAtItsTimeAndEndsAfterTapSeconds) {
    // No resolver is needed, since the script has only pixel points and nothing to look up.
    InputScriptPlayer player(ParseInputScript("1.0 tap 640 360\n", "in.txt"), nullptr);
    std::map<int, InputFrame> frames;
    for (int i = 0; i <= 70; ++i) {
        // The time is divided out afresh for each frame rather than summed, so frame 60 is at
        // exactly 1.0 s.
        InputFrame f = player.Step(static_cast<double>(i) / kFps);
        // Frame 64 is kept although it has no touches, so that the mouse can be checked after the
        // finger is gone. With frames 60 to 63 that makes the five asserted below.
        if (!f.touches.empty() || i == 64) frames[i] = f;
    }
    // Down in the frame at 1.0 s, lifting in the first frame at or after 1.05 s, gone after.
    ASSERT_EQ(frames.size(), 5u);
    std::map<int, std::string> shown;
    for (auto& [i, f] : frames)
        if (!f.touches.empty()) shown[i] = Show(f.touches.at(0));
    EXPECT_EQ(shown, (std::map<int, std::string>{
                         {60, "0B 640,360"}, {61, "0S 640,360"}, {62, "0S 640,360"}, {63, "0E 640,360"}}));
    EXPECT_TRUE(frames[64].touches.empty());

    // The mouse follows the finger: pressed as it begins, held until it lifts, and stays put.
    EXPECT_TRUE(frames[60].mousePressed && frames[60].mouseHeld);
    EXPECT_TRUE(!frames[61].mousePressed && frames[61].mouseHeld);
    EXPECT_TRUE(!frames[63].mousePressed && !frames[63].mouseHeld);
    EXPECT_TRUE(!frames[64].mousePressed && !frames[64].mouseHeld);
    // Includes frame 64: the mouse stays where the finger lifted instead of jumping back to the
    // origin.
    for (auto& [i, f] : frames) EXPECT_EQ(f.mousePosition, Vector2(640, 360)) << "frame " << i;

    // The same frame seen from the game's side: ApplyTo must carry the touch, the mouse button and
    // the mouse position into Input.
    Input input;
    frames[60].ApplyTo(input);
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_TRUE(input.MouseButtonPressedThisFrame());
    EXPECT_EQ(input.MousePosition(), Vector2(640, 360));
}

TEST(InputScriptPlayer, DoubleTapIsTwoTapsAFewFramesApart) {
    // The first tap lifts in frame 123 (2.05 s) and the second begins in frame 129 (2.15 s), 0.1 s
    // later. Play's summed clock reaches frame 120 slightly before 2.0 s and the tap must begin
    // there all the same, so the player has to allow for a time that is a hair early.
    EXPECT_EQ(Play("2.0 doubletap 5 6\n", 140), (std::map<int, std::string>{
                                                    {120, "0B 5,6"}, {121, "0S 5,6"}, {122, "0S 5,6"}, {123, "0E 5,6"},
                                                    {129, "0B 5,6"}, {130, "0S 5,6"}, {131, "0S 5,6"}, {132, "0E 5,6"}}));
}

TEST(InputScriptPlayer, SwipeMovesLinearlyAndEndsAtItsEndPoint) {
    InputScriptPlayer player(ParseInputScript("4.0 swipe 900 400 500 400 0.2\n", "in.txt"), nullptr);
    // Frames 0 to 239 are played for their effect on the player only; the swipe begins in frame
    // 240, at 4.0 s.
    for (int i = 0; i < 240; ++i) (void)player.Step(static_cast<double>(i) / kFps);
    ASSERT_EQ(Show(player.Step(4.0).touches.at(0)), "0B 900,400");
    for (int i = 241; i < 252; ++i) {
        InputFrame f = player.Step(static_cast<double>(i) / kFps);
        ASSERT_EQ(f.touches.size(), 1u);
        EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
        // The 0.2 s are 12 frames, so x falls by 400 / 12 a frame: in frame 246 it is 900 - 400 *
        // 6 / 12 = 700. The tolerance takes up rounding in the time and in the float position; y
        // does not change and is compared exactly.
        EXPECT_NEAR(f.touches[0].position.x, 900 - 400 * (i - 240) / 12.0, 1e-3) << "frame " << i;
        EXPECT_EQ(f.touches[0].position.y, 400);
        EXPECT_EQ(f.mousePosition, f.touches[0].position);
    }
    // Compared without the tolerance, to the digits shown: the last touch lies at the end point
    // itself, not at an interpolated spot close to it.
    EXPECT_EQ(Show(player.Step(252.0 / kFps).touches.at(0)), "0E 500,400");
    EXPECT_TRUE(player.Step(253.0 / kFps).touches.empty());
}

TEST(InputScriptPlayer, AFingerNeverEndsInTheFrameItBegan) {
    // No time at all, and a first frame long after the event: still down, then up, at the ends.
    InputScriptPlayer player(ParseInputScript("0 swipe 1 1 9 9 0\n", "in.txt"), nullptr);
    // At 5.0 s both the beginning and the end are overdue, but a step reports only the beginning
    // and leaves the end to the next one. A game that reads one phase per finger per frame would
    // otherwise miss the press.
    EXPECT_EQ(Show(player.Step(5.0).touches.at(0)), "0B 1,1");
    EXPECT_EQ(Show(player.Step(5.1).touches.at(0)), "0E 9,9");
    EXPECT_TRUE(player.Step(5.2).touches.empty());
}

TEST(InputScriptPlayer, FingersTakeTheLowestFreeIdAndAreListedOldestFirst) {
    // 60: A (id 0); 66: B (id 1); 120: A lifts; 150: C takes the freed id 0 but is listed after B.
    // 183: E begins as D lifts; D's id is still taken, so E gets 3.
    const std::string script =
        "1.0 hold 10 10 1.0   # A\n"
        "1.1 hold 20 20 2.0   # B\n"
        "2.5 hold 30 30 1.0   # C\n"
        "3.0 tap 40 40        # D\n"
        "3.05 tap 50 50       # E\n";
    // Frame 190 lies past the last lift, B's at 1.1 + 2.0 = 3.1 s, which is frame 186. Reading a
    // frame that Play left out gives an empty string, so a missing frame shows up as a failed
    // comparison.
    std::map<int, std::string> frames = Play(script, 190);
    EXPECT_EQ(frames[60], "0B 10,10");
    EXPECT_EQ(frames[66], "0S 10,10 | 1B 20,20");
    EXPECT_EQ(frames[120], "0E 10,10 | 1S 20,20");
    EXPECT_EQ(frames[121], "1S 20,20");
    // A touch's place in the list is not its finger id: B has id 1 and comes first because it has
    // been down longer.
    EXPECT_EQ(frames[150], "1S 20,20 | 0B 30,30");
    EXPECT_EQ(frames[180], "1S 20,20 | 0S 30,30 | 2B 40,40");
    EXPECT_EQ(frames[183], "1S 20,20 | 0S 30,30 | 2E 40,40 | 3B 50,50");
}

TEST(InputScriptPlayer, TouchesPutsItsFingersDownTogether) {
    std::map<int, std::string> frames = Play("1 touches 2 600 300 700 300 0.5\n", 100);
    EXPECT_EQ(frames[60], "0B 600,300 | 1B 700,300");
    EXPECT_EQ(frames[61], "0S 600,300 | 1S 700,300");
    // 0.5 s are 30 frames, so both fingers lift in frame 60 + 30 = 90, in the same frame just as
    // they began.
    EXPECT_EQ(frames[90], "0E 600,300 | 1E 700,300");
    // Uses count because frames[91] would insert an empty entry instead of telling whether there
    // was one.
    EXPECT_EQ(frames.count(91), 0u);
}

TEST(InputScriptPlayer, MoreFingersThanAScreenTracksIsAnError) {
    std::string line = "1 touches 10";
    for (int i = 0; i < 10; ++i) line += " " + std::to_string(i) + " 5";
    // Each line is fine by itself, so the script parses. Ten fingers are down from 1 s to 2 s and
    // the tap at 1.5 s, frame 90, would be the eleventh, which only playing can find out.
    std::map<int, std::string> frames = Play(line + " 1\n1.5 tap 1 1\n", 100);
    // Searched for rather than compared, since the frame's text also lists the ten touches that
    // are still down.
    EXPECT_NE(frames[90].find("in.txt:2: more than 10 fingers would be down at 1.500 s"), std::string::npos)
        << frames[90];
}

TEST(InputScriptPlayer, ObjectsAreLookedUpWhenTheirFingerBegins) {
    std::map<std::string, Vector2> objects = {{"Cow", {100, 100}}, {"Shadow", {300, 100}}};
    // Holds the map by reference, so each lookup sees where the objects are at that moment. An Aim
    // has either a position or the text of what went wrong.
    auto resolver = [&objects](const std::string& path) -> InputScriptPlayer::Aim {
        auto it = objects.find(path);
        if (it == objects.end()) return {std::nullopt, "no object at @" + path, {}};
        return {it->second, {}, {}};
    };
    InputScriptPlayer player(ParseInputScript("1 drag @Cow @Shadow 0.5\n2 doubletap @Cow\n", "in.txt"), resolver);
    // The player was made while Shadow was still at 300,100. The drag ending at 500,100 shows that
    // the lookup waits for the first step at or after 1.0 s.
    objects["Shadow"] = {500, 100};  // moved before the drag begins
    EXPECT_EQ(Show(player.Step(1.0).touches.at(0)), "0B 100,100");
    objects["Shadow"] = {900, 100};  // moved during the drag: the drag keeps its end
    EXPECT_EQ(Show(player.Step(1.5).touches.at(0)), "0E 500,100");

    EXPECT_EQ(Show(player.Step(2.0).touches.at(0)), "0B 100,100");
    objects["Cow"] = {7, 7};  // the second tap lands where the first did
    (void)player.Step(2.1);
    // The first tap, due to lift at 2.05 s, does so in the step at 2.1 s. Without that step its
    // finger would still be listed here, ahead of the second one.
    EXPECT_EQ(Show(player.Step(2.15).touches.at(0)), "0B 100,100");
}

TEST(InputScriptPlayer, AnObjectThatIsNotThereIsReportedWithItsLineAndTime) {
    auto resolver = [](const std::string& path) -> InputScriptPlayer::Aim {
        if (path == "Mary") return {Vector2(10, 20), {}, {}};
        return {std::nullopt, "no object at @" + path, {}};
    };
    std::map<int, std::string> frames = Play("1.0 tap @Mary\n\n2.0 drag @Mary @Nobody 0.5\n3 doubletap @Gone\n", 200, resolver);
    EXPECT_EQ(frames[60], "0B 10,20");
    EXPECT_EQ(frames[120], "in.txt:3: no object at @Nobody at 2.000 s");
    EXPECT_EQ(frames[180], "in.txt:4: no object at @Gone at 3.000 s");
    EXPECT_EQ(frames.count(189), 0u);  // the doubletap's second tap is not tried again
    EXPECT_EQ(frames.size(), 6u);      // the tap's four frames and the two errors
}

}  // namespace
}  // namespace plimble
