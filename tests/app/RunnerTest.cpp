// The command line as tools and tests use it: headless runs, their log and dumps, the asset
// check, and refusals of bad input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "runner/CommandLine.h"
#include "runner/RunFiles.h"
#include "app/Runner.h"
#include "platform/content/Json.h"
#include "platform/core/Text.h"
#include "testing/HeadlessRun.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;

// Runs the program's command line inside the test process and judges it by exit code, standard
// error and the files it leaves. Most tests write their scripts, scenes or settings into the
// fixture's own folder, pass the paths as options and read back the log or the JSON state dump.
// The exit codes tell outcomes apart: 0 for a finished run, 1 for input or output that failed, 2
// for a bad command line and 3 for a run that logged errors. Two tests leave the run out or
// compare runs: the number ranges go straight to ParseCommandLine, and determinism is shown by two
// runs with equal output.
class Runner : public testing::HeadlessRun {
protected:
    // A headless run of the game is offline: the home screen's fetch would make its log depend
    // on the machine's network.
    static std::pair<int, std::string> Run(std::vector<std::string> args) {
        // Only headless runs get the option; an asset check goes through as given. The list is
        // taken by value, so the caller's own stays as it was.
        if (std::find(args.begin(), args.end(), "--headless") != args.end()) args.emplace_back("--offline");
        return HeadlessRun::Run(args);
    }
};

TEST_F(Runner, HeadlessRunLogsTheSceneBecomingActiveAndRunsAreIdentical) {
    // Same scene and seed both times, with separate data folders and output files, so a difference
    // between the two can only come from the run itself.
    for (const char* run : {"a", "b"}) {
        // Each from a fresh data folder: the home screen counts launches in the saved record.
        auto [code, err] = Run({"--headless", "--seconds", "2", "--scene", "RhymesMary", "--seed", "3", "--data-dir",
                                Path(std::string("data-") + run), "--log", Path(std::string(run) + ".log"), "--dump-state",
                                "1.5:" + Path(std::string(run) + ".json")});
        ASSERT_EQ(code, 0) << err;
    }
    std::string log = Read(Path("a.log"));
    // The home screen goes live at time zero even though another scene was asked for; the
    // requested one follows it. That is why the second search leaves its time open.
    EXPECT_NE(log.find("0.000 [engine] scene 0 MainScene active\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" [engine] scene 5 RhymesMary active\n"), std::string::npos) << log;
    EXPECT_EQ(log, Read(Path("b.log")));
    std::string dump = Read(Path("a.json"));
    EXPECT_EQ(dump, Read(Path("b.json")));
    Json d = Json::parse(dump);
    // Compared exactly: 1.5 has an exact binary form, so no tolerance is needed.
    EXPECT_EQ(d["time"], 1.5);
    EXPECT_EQ(d["scene"]["name"], "RhymesMary");
    for (const char* key : {"time", "scene", "statics", "objects"}) EXPECT_TRUE(d.contains(key)) << key;
    ASSERT_FALSE(d["objects"].empty());
    for (const char* key : {"path", "name", "tag", "survives", "activeSelf", "activeInHierarchy", "position", "rotation",
                            "scale", "screenRect", "components"})
        EXPECT_TRUE(d["objects"][0].contains(key)) << key;
}

// Jumps straight into each rhyme, waits until its story has handed over, taps the next control and
// looks for the target scene in the log. The wait is simulated time.
TEST_F(Runner, EachRhymesNextStepLeadsToTheSceneItsNumberNames) {
    struct Case {
        const char* scene;
        double handOver;     // seconds after the rhyme's scene goes live, with room for late waits
        const char* target;  // the scene-active line of where it leads
    };
    const Case cases[] = {
        {"RhymesMary", 129, "scene 6 RhymesRow"},
        {"RhymesABCSong", 83, "scene 4 RhymesTwinkle"},
        {"RhymesSkipToMy", 167, "scene 9 RhymesFarmerDell"},
        {"RhymesTisket", 156, "scene 8 RhymesSkipToMy"},
        {"RhymesFarmerDell", 111, "scene 17 PuzzlesFarmerDell"},
        {"RhymesMcDonald", 141, "scene 18 PuzzlesMcDonald"},
        {"RhymesTwinkle", 137, "scene 12 PuzzlesTwinkle"},
        {"RhymesRow", 124, "scene 11 RhymesYankee"},
        {"RhymesYankee", 126, "scene 19 PuzzlesYankee"},
    };
    constexpr double kGoesLive = 1;  // the home screen's first frame and the loading overlay, at most
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // For RhymesMary the tap comes at 1 + 129 = 130 s and the run ends at 131.5 s, which
        // leaves 1.5 s for the next scene to go live. A story that grows longer needs its handOver
        // raised, or the tap comes too early.
        const double tap = kGoesLive + c.handOver;
        Write("next.txt", std::to_string(tap) + " tap @NextPanel/NextButton\n");
        auto [code, err] = Run({"--headless", "--seconds", std::to_string(tap + 1.5), "--scene", c.scene, "--data-dir",
                                Path(std::string("data-") + c.scene), "--input", Path("next.txt"), "--log", Path("next.log")});
        ASSERT_EQ(code, 0) << err;
        const std::string log = Read(Path("next.log"));
        // The closing " active" and line break make the whole name match, so a scene whose name
        // merely begins with the target's does not pass.
        EXPECT_NE(log.find(std::string(" [engine] ") + c.target + " active\n"), std::string::npos) << log;
    }
}

// Runs side by side never meet: without --data-dir each headless run has a new folder of its
// own in the system's temporary folder and removes it at the end, leaving what others keep
// there (here a folder under the name a shared one once had) alone.
TEST_F(Runner, AHeadlessRunWithoutADataFolderUsesAFreshOneOfItsOwn) {
    const fs::path temp = Path("tmp");
    const fs::path marker = temp / "plimble-headless" / "marker.txt";
    fs::create_directories(marker.parent_path());
    std::ofstream(marker) << "another run's";
    const char* old = std::getenv("TMPDIR");
    // Copied at once, because the pointer from getenv may no longer be good after setenv changes
    // the variable.
    const std::string saved = old ? old : "";
    setenv("TMPDIR", temp.c_str(), 1);
    auto [code, err] = Run({"--headless", "--seconds", "1"});
    // Put back before the first assertion that can leave the test, so a failed run does not send
    // later tests to this folder. A variable that was unset is unset again, not left as an empty
    // string.
    if (old) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
    ASSERT_EQ(code, 0) << err;
    const size_t at = err.find("data folder: ");
    ASSERT_NE(at, std::string::npos) << err;
    // The label "data folder: " is 13 characters long, so the path starts 13 after it and runs to
    // the end of that line.
    const fs::path used = err.substr(at + 13, err.find('\n', at) - at - 13);
    EXPECT_EQ(used.parent_path(), temp);
    EXPECT_TRUE(used.filename().string().starts_with("plimble-headless-")) << used;
    EXPECT_FALSE(fs::exists(used)) << "removed at the end";
    EXPECT_EQ(Read(marker.string()), "another run's");
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(temp)) left.push_back(e.path());
    // The whole listing is compared, so anything the run left behind under the temporary folder
    // fails the test, whatever its name.
    EXPECT_EQ(left, std::vector<fs::path>{marker.parent_path()});
}

TEST_F(Runner, RefusesBadInputWithAClearLine) {
    Write("bad_input.txt", "# taps\n1.0 tap 640 360\n2.0 tap 640\n");
    Write("bad_settings.json", "{ \"publisherName\": 3 }\n");
    Write("canvas.txt", "0.5 tap @Canvas\n");  // the home screen's canvas: it exists but draws nothing itself
    // Used twice below: the asset check and a real run both have to refuse a text where a number
    // belongs.
    Write("broken.json", "{ \"objects\": [ { \"name\": \"Cam\", \"components\": [ { \"type\": \"Camera\", \"orthographicSize\": \"big\" } ] } ] }\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        // Only a part of standard error, since the wording around it may differ. The code is 2 for
        // a command line that cannot be understood and 1 for a file or scene that is refused.
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--frobnicate"}, 2, "unknown option \"--frobnicate\""},
        {{"--headless", "--fps", "zero"}, 2, "--fps needs a whole number"},
        {{"--headless", "--seconds", "1", "--input", Path("bad_input.txt")}, 1, Path("bad_input.txt") + ":3: "},
        {{"--headless", "--seconds", "1", "--settings", Path("bad_settings.json")}, 1, "key \"publisherName\""},
        {{"--headless", "--seconds", "1", "--scene", "Atlantis"}, 1, "no scene \"Atlantis\""},
        {{"--check-assets", "--scene-file", Path("broken.json")}, 1,
         Path("broken.json") + ": object \"Cam\": Camera.orthographicSize: expected a number"},
        {{"--headless", "--seconds", "1", "--scene-file", Path("broken.json")}, 1, "Camera.orthographicSize"},
        {{"--headless", "--seconds", "1", "--input", Path("canvas.txt")}, 1,
         Path("canvas.txt") + ":1: @Canvas has no screen rectangle (no enabled 2D collider, sprite or UI rectangle) at 0.500 s"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", Path("data")});
        auto [code, err] = Run(args);
        EXPECT_EQ(code, c.code) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << "stderr: " << err << "\nwanted: " << c.error;
    }
}

// Calls the parser directly, without a run, so whole messages can be compared. Each refused list
// has at least two arguments, which the failure text below relies on.
TEST_F(Runner, NumbersOutOfTheirRangeAndFlagsGivenTwiceAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The large numbers sit where narrower arithmetic would go wrong: 2147483648 is one more than
    // a signed 32-bit int holds, 4294967296 would wrap to 0 in 32 bits, and 46341 x 46341 is
    // 2147488281 pixels, just over the signed limit. NaN needs its own case because every ordering
    // comparison with it is false.
    const std::vector<Case> cases = {
        {{"--seconds", "nan"}, "--seconds needs seconds from 0 to 1000000, got \"nan\""},
        {{"--seconds", "inf"}, "--seconds needs seconds from 0 to 1000000, got \"inf\""},
        {{"--seconds", "1e7"}, "--seconds needs seconds from 0 to 1000000, got \"1e7\""},
        {{"--dump-state", "nan:x.json"}, "--dump-state needs seconds from 0 to 1000000, got \"nan\""},
        {{"--screenshot", "-1:x.png"}, "--screenshot needs seconds from 0 to 1000000, got \"-1\""},
        {{"--fps", "2147483648"}, "--fps needs a whole number from 1 to 1000, got \"2147483648\""},
        {{"--fps", "4294967296"}, "--fps needs a whole number from 1 to 1000, got \"4294967296\""},
        {{"--size", "46341x46341"}, "--size width needs a whole number from 1 to 8192, got \"46341\""},
        {{"--size", "640x8193"}, "--size height needs a whole number from 1 to 8192, got \"8193\""},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, got \"4294967296\""},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, got \"-1\""},
        {{"--log", "a.log", "--log", "b.log"}, "--log is given twice; give it once"},
        {{"--seconds", "1", "--seconds", "2"}, "--seconds is given twice; give it once"},
        {{"--screenshot", "1:shot.jpg"}, "--screenshot writes PNG pictures: the file name must end in .png, got \"shot.jpg\""},
        {{"--sound-out", "a.wav"}, "--sound-out needs --headless (the window plays its sound on the device)"},
        {{"--headless", "--sound-out", "a.wav", "--sound-out", "b.wav"}, "--sound-out is given twice; give it once"},
    };
    for (const Case& c : cases) {
        try {
            (void)ParseCommandLine(c.args);
            // Reached only when nothing was thrown; without it an accepted value would pass the
            // test unnoticed.
            ADD_FAILURE() << c.args[0] << " " << c.args[1] << " was accepted";
        } catch (const CommandLineError& e) {
            EXPECT_EQ(e.message, c.error);
        }
    }

    // The upper limits themselves are allowed. Screenshots may repeat, even at the same second,
    // while options with a single value may not.
    const Options edges = ParseCommandLine({"--seconds", "1000000", "--fps", "1000", "--seed", "4294967295", "--size",
                                            "8192x8192", "--screenshot", "1:a.png", "--screenshot", "1:b.png"});
    EXPECT_EQ(edges.seconds, 1000000.0);
    EXPECT_EQ(edges.fps, 1000);
    EXPECT_EQ(edges.seed, 4294967295u);
    EXPECT_EQ(edges.width, 8192);
    EXPECT_EQ(edges.screenshots.size(), 2u) << "a screenshot may be asked for more than once";
}

TEST_F(Runner, FilesToReadMustBeRegularAndBounded) {
    fs::create_directories(Path("folder"));
    std::ofstream(Path("huge.txt")).close();
    // One byte over the limit is enough to be refused, so the bound itself is what gets tested.
    fs::resize_file(Path("huge.txt"), kMaxRunFileBytes + 1);  // sparse: no disk is spent
    struct Case {
        std::string flag, path, error;
    };
    // Reading /dev/zero would never come to an end, so the refusal has to come from the kind of
    // file and not from its contents. The three options are checked because each reads its own
    // file.
    const std::vector<Case> cases = {
        {"--input", Path("folder"), Path("folder") + ": cannot read the input script: it is a folder"},
        {"--input", "/dev/zero", "/dev/zero: cannot read the input script: it is not a regular file"},
        {"--input", Path("huge.txt"), Path("huge.txt") + ": cannot read the input script: it is larger than 64 MiB"},
        {"--settings", Path("folder"), Path("folder") + ": cannot read the settings file: it is a folder"},
        {"--scene-file", "/dev/zero", "/dev/zero: cannot read the scene file: it is not a regular file"},
    };
    for (const Case& c : cases) {
        auto [code, err] = Run({"--headless", "--seconds", "1", "--data-dir", Path("data"), c.flag, c.path});
        EXPECT_EQ(code, 1) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << "stderr: " << err << "\nwanted: " << c.error;
    }
}

// Names and texts from files, scripts and the command line reach standard error and the dump
// as well-formed UTF-8, one line each: an object's name cannot forge a line or a terminal's
// command, nor a file's name stop the dump.
TEST_F(Runner, OutsideTextReachesStandardErrorAndTheDumpAsOneLineOfWellFormedText) {
    // A line break followed by what looks like a log line, then an escape sequence that clears a
    // terminal.
    const std::string forged = "\n0.000 [engine] forged \x1b[2J";
    // The same text as JSON escapes: in a raw string the backslashes stay, and the JSON reader
    // turns them into the real line break and escape character.
    const std::string forgedInJson = R"(\n0.000 [engine] forged \u001b[2J)";
    // The literal is split after \xff because the e that follows is a hex digit and would be read
    // as part of the escape. The byte 0xff never occurs in UTF-8.
    const std::string badName = Path("sc\xff" "ene.json");
    Write("sc\xff" "ene.json", R"({ "objects": [ { "name": "Cam)" + forgedInJson + R"(" } ] })");
    // Another kind of broken UTF-8: 0xc3 opens a two-byte character, but 0x28 cannot continue one.
    Write("broken\xc3\x28.json", R"({ "objects": [ { "name": "Cam)" + forgedInJson +
                                       R"(", "components": [ { "type": "Camera", "orthographicSize": "big" } ] } ] })");
    Write("script.txt", "1.0 tap @Nobody" + forged + "\n");
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // The cases bring the text in by different ways: object names, file names, a script, a scene
    // name and an option. \xed\xa0\x80 encodes a surrogate, which UTF-8 forbids. The last case
    // succeeds, and its dump at 9 s in a one-second run makes the end-of-run warning print a file
    // name with an escape character in it.
    const std::vector<Case> cases = {
        {{"--check-assets", "--scene-file", Path("broken\xc3\x28.json")}, 1},
        {{"--headless", "--seconds", "1", "--scene-file", Path("broken\xc3\x28.json")}, 1},
        {{"--headless", "--seconds", "2", "--input", Path("script.txt")}, 1},
        {{"--headless", "--scene", "Atlantis" + forged}, 1},
        {{"--headless", "--fr\xed\xa0\x80obnicate" + forged}, 2},
        {{"--headless", "--seconds", "1", "--scene-file", badName, "--dump-state", "0.5:" + Path("dump.json"),
          "--dump-state", "9:" + Path("late\x1b.json")},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", Path("data")});
        auto [code, err] = Run(args);
        EXPECT_EQ(code, c.code) << err;
        // Text that is already well formed comes back unchanged, so equality means there was
        // nothing left to repair.
        EXPECT_EQ(ValidUtf8(err), err);
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
        // The words themselves may still be printed; what must not happen is that they start a
        // line of their own.
        EXPECT_EQ(err.find("\n0.000 [engine] forged"), std::string::npos) << err;
    }
    const Json dump = Json::parse(Read(Path("dump.json")));
    // The bad byte has become U+FFFD, the replacement character, written in UTF-8 as ef bf bd.
    EXPECT_EQ(dump["scene"]["name"].get<std::string>(), "sc\xef\xbf\xbd" "ene");
    // The object's name comes back whole, line break and escape character included: JSON can carry
    // them escaped, so the dump need not change them.
    EXPECT_TRUE(std::any_of(dump["objects"].begin(), dump["objects"].end(),
                            [&](const Json& object) { return object["name"] == "Cam" + forged; }));
}

TEST_F(Runner, AFileThatCannotBeWrittenFailsTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
    struct Case {
        std::string flag, value, error;
    };
    // On Linux /dev/full opens normally and fails on writing, so these cases catch an error that
    // checking the opening alone would miss. The screenshot's path treats the device as a folder,
    // and the last case names a real folder, so those two fail for other reasons.
    const std::vector<Case> cases = {
        {"--log", "/dev/full", "cannot write the log file /dev/full"},
        {"--dump-state", "0.5:/dev/full", "cannot write /dev/full"},
        {"--screenshot", "0.5:/dev/full/shot.png", "/dev/full/shot.png"},
        {"--sound-out", "/dev/full", "cannot write the sound file /dev/full: the write failed (is the disk full?)"},
        {"--sound-out", Path(""), "cannot write the sound file " + Path("") + ": Is a directory"},
    };
    for (const Case& c : cases) {
        auto [code, err] = Run({"--headless", "--seconds", "1", "--data-dir", Path("data"), c.flag, c.value});
        EXPECT_EQ(code, 1) << c.flag << ": " << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << "stderr: " << err << "\nwanted: " << c.error;
    }
}

// A dump asked for too late is still written, with a warning and exit code 0. The time inside it
// is that of the last frame, 1.0, and not the 5 that was asked for.
TEST_F(Runner, ADumpTimedAfterTheEndSaysItHoldsTheLastState) {
    auto [code, err] = Run({"--headless", "--seconds", "1", "--data-dir", Path("data"), "--dump-state", "5:" + Path("late.json")});
    EXPECT_EQ(code, 0) << err;
    EXPECT_NE(err.find("warning: the run ended at 1.000 s, before the dump at 5 s: " + Path("late.json") +
                       " holds the last frame's state"),
              std::string::npos)
        << err;
    EXPECT_EQ(Json::parse(Read(Path("late.json")))["time"], 1.0);
}

TEST_F(Runner, ATapOnAButtonThatIsNotDrawnPressesNothing) {
    // On 320 x 200 pixels the hidden button fills the left third, the drawn one the right third.
    Write("taps.txt", "1.0 tap 53 100\n1.5 tap 267 100\n");
    // The taps fall in the middle of each third: the left one spans 0 to about 107 with its centre
    // near 53, the right one about 213 to 320 with its centre near 267.
    auto [code, err] = Run({"--headless", "--seconds", "2", "--size", "320x200", "--scene-file",
                            PLIMBLE_TEST_FIXTURES "/assets/scenes/draw_hidden_buttons_movers.json", "--input", Path("taps.txt"),
                            "--data-dir", Path("data"), "--log", Path("log.txt"), "--dump-state", "2:" + Path("state.json")});
    ASSERT_EQ(code, 0) << err;
    const auto isMoving = [](const Json& dump, const std::string& path) {
        // Reads the first component listed for the object, so in the fixture scene the moving
        // component has to come first.
        for (const Json& o : dump["objects"])
            if (o["path"] == path) return o["components"][0]["fields"]["isMoving"].get<bool>();
        // A missing object fails the test here; returning false alone would look like a mover that
        // rightly stood still.
        ADD_FAILURE() << "no " << path << " in the dump";
        return false;
    };
    const Json dump = Json::parse(Read(Path("state.json")));
    EXPECT_FALSE(isMoving(dump, "Mover"));
    // The drawn button is the counter-check: it shows that taps at this size do reach buttons, so
    // the still Mover means something.
    EXPECT_TRUE(isMoving(dump, "Control"));
}

TEST_F(Runner, ATapAtAnObjectThatCannotBeSeenSaysSo) {
    // On 320 x 200 pixels: an inactive element, one under a canvas that does not draw, and a
    // drawn one, side by side.
    Write("scene.json", R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Off", "active": false, "components": [
          { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0.333, 1], "size": [0, 0] }, { "type": "Image" } ] },
      { "name": "Inner", "components": [ { "type": "Canvas", "enabled": false } ], "children": [
          { "name": "Undrawn", "components": [
              { "type": "UIRect", "anchorMin": [0.333, 0], "anchorMax": [0.666, 1], "size": [0, 0] }, { "type": "Image" } ] } ] },
      { "name": "Shown", "components": [
          { "type": "UIRect", "anchorMin": [0.666, 0], "anchorMax": [1, 1], "size": [0, 0] }, { "type": "Image" } ] } ] } ] })");
    struct Case {
        const char* path;
        // An empty string stands for a visible object, where standard error must hold no warning
        // of any kind.
        const char* warning;  // "" for none
    };
    const Case cases[] = {
        {"Canvas/Off", "taps.txt:1: @Canvas/Off is inactive; the tap lands at its centre at 1.000 s"},
        {"Canvas/Inner/Undrawn", "taps.txt:1: @Canvas/Inner/Undrawn is hidden (nothing of it is drawn); the tap lands at its centre at 1.000 s"},
        {"Canvas/Shown", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Write("taps.txt", std::string("1.0 tap @") + c.path + "\n");
        // The exit code stays 0 in all three cases: tapping something unseen is reported but does
        // not stop the run. The run goes half a second past the tap so that it is played.
        auto [code, err] = Run({"--headless", "--seconds", "1.5", "--size", "320x200", "--scene-file", Path("scene.json"),
                                "--input", Path("taps.txt"), "--data-dir", Path("data")});
        EXPECT_EQ(code, 0) << err;
        // Path of an empty name gives the test folder's prefix, which completes the file name that
        // each warning starts with.
        const std::string line = std::string("plimble: warning: ") + Path("") + c.warning + "\n";
        if (*c.warning) {
            EXPECT_NE(err.find(line), std::string::npos) << err;
        } else {
            EXPECT_EQ(err.find("warning"), std::string::npos) << err;
        }
    }
}

TEST_F(Runner, AnInputEventAfterTheEndSaysItIsNotPlayed) {
    Write("taps.txt", "0.5 tap 10 10\n5 hold 100 100 1\n");
    auto [code, err] = Run({"--headless", "--seconds", "1", "--data-dir", Path("data"), "--input", Path("taps.txt")});
    EXPECT_EQ(code, 0) << err;
    EXPECT_NE(err.find("plimble: warning: the run ended at 1.000 s, before the input event at 5 s: " + Path("taps.txt") +
                       ":2 hold is not played\n"),
              std::string::npos)
        << err;
    // The tap at 0.5 s was played, so no warning may mention it.
    EXPECT_EQ(err.find(":1 tap"), std::string::npos) << err;
}

TEST_F(Runner, ARunWhoseLogHoldsErrorsEndsWithItsOwnCode) {
    // A walker with no path to follow says so in the log, and the run goes on.
    Write("scene.json", R"({ "objects": [ { "name": "Walker", "components": [ { "type": "FollowPath" } ] } ] })");
    auto [code, err] = Run({"--headless", "--seconds", "1", "--data-dir", Path("data"), "--scene-file", Path("scene.json")});
    // Code 3 sets a run that finished but logged errors apart from one that was refused with 1, so
    // a calling script can tell the two apart.
    EXPECT_EQ(code, 3) << err;
    EXPECT_NE(err.find("error at Walker: "), std::string::npos) << err;
    EXPECT_NE(std::string(Usage()).find("exit status"), std::string::npos);
}

TEST_F(Runner, ASettingsFileIsReadToItsEndWhateverItsSizeSays) {
    // Files under /proc say they are empty and are not.
    if (!fs::exists("/proc/self/status")) GTEST_SKIP() << "no /proc";
    // The content is plain text and not JSON, so the run must fail either way; what matters is
    // which complaint it makes.
    auto [code, err] = Run({"--headless", "--seconds", "1", "--data-dir", Path("data"), "--settings", "/proc/self/status"});
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find("/proc/self/status"), std::string::npos) << err;
    // This is what parsing an empty text would report, so its absence shows that the real content
    // was read in spite of the size of zero.
    EXPECT_EQ(err.find("unexpected end of input"), std::string::npos) << "read as empty: " << err;
}

// With no scene file named, the check covers the assets the game itself comes with.
TEST_F(Runner, TheGamesOwnAssetsPassTheCheck) {
    auto [code, err] = Run({"--check-assets"});
    EXPECT_EQ(code, 0) << err;
}

}  // namespace
}  // namespace plimble
