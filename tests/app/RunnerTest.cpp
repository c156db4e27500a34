// The command line as tools and tests use it: headless runs, their log and dumps, the asset
// check, and refusals of bad input.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runner.h"
#include "platform/content/Json.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("plimble-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    // Runs the game in this process; returns the exit code and what it printed on stderr.
    std::pair<int, std::string> Run(std::vector<std::string> args) {
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        int code = RunGame(args);
        ::testing::internal::GetCapturedStdout();
        return {code, ::testing::internal::GetCapturedStderr()};
    }
    fs::path dir_;
};

TEST_F(Runner, HeadlessRunLogsTheSceneBecomingActiveAndRunsAreIdentical) {
    for (const char* run : {"a", "b"}) {
        auto [code, err] = Run({"--headless", "--seconds", "2", "--scene", "RhymesMary", "--seed", "3", "--data-dir",
                                Path("data"), "--log", Path(std::string(run) + ".log"), "--dump-state",
                                "1.5:" + Path(std::string(run) + ".json")});
        ASSERT_EQ(code, 0) << err;
    }
    std::string log = Read(Path("a.log"));
    EXPECT_NE(log.find("0.000 [engine] scene 0 MainScene active\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" [engine] scene 5 RhymesMary active\n"), std::string::npos) << log;
    EXPECT_EQ(log, Read(Path("b.log")));
    std::string dump = Read(Path("a.json"));
    EXPECT_EQ(dump, Read(Path("b.json")));
    Json d = Json::parse(dump);
    EXPECT_EQ(d["time"], 1.5);
    EXPECT_EQ(d["scene"]["name"], "RhymesMary");
    for (const char* key : {"time", "scene", "statics", "objects"}) EXPECT_TRUE(d.contains(key)) << key;
    ASSERT_FALSE(d["objects"].empty());
    for (const char* key : {"path", "name", "tag", "survives", "activeSelf", "activeInHierarchy", "position", "rotation",
                            "scale", "screenRect", "components"})
        EXPECT_TRUE(d["objects"][0].contains(key)) << key;
}

TEST_F(Runner, RefusesBadInputWithAClearLine) {
    Write("bad_input.txt", "# taps\n1.0 tap 640 360\n2.0 tap 640\n");
    Write("bad_settings.json", "{ \"publisherName\": 3 }\n");
    Write("broken.json", "{ \"objects\": [ { \"name\": \"Cam\", \"components\": [ { \"type\": \"Camera\", \"orthographicSize\": \"big\" } ] } ] }\n");
    struct Case {
        std::vector<std::string> args;
        int code;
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
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", Path("data")});
        auto [code, err] = Run(args);
        EXPECT_EQ(code, c.code) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << "stderr: " << err << "\nwanted: " << c.error;
    }
}

TEST_F(Runner, ATapOnAButtonThatIsNotDrawnPressesNothing) {
    // On 320 x 200 pixels the hidden button fills the left third, the drawn one the right third.
    Write("taps.txt", "1.0 tap 53 100\n1.5 tap 267 100\n");
    auto [code, err] = Run({"--headless", "--seconds", "2", "--size", "320x200", "--scene-file",
                            PLIMBLE_TEST_FIXTURES "/assets/scenes/draw_hidden_buttons.json", "--input", Path("taps.txt"),
                            "--data-dir", Path("data"), "--log", Path("log.txt"), "--dump-state", "2:" + Path("state.json")});
    ASSERT_EQ(code, 0) << err;
    const auto isMoving = [](const Json& dump, const std::string& path) {
        for (const Json& o : dump["objects"])
            if (o["path"] == path) return o["components"][0]["fields"]["isMoving"].get<bool>();
        ADD_FAILURE() << "no " << path << " in the dump";
        return false;
    };
    const Json dump = Json::parse(Read(Path("state.json")));
    EXPECT_FALSE(isMoving(dump, "Mover"));
    EXPECT_TRUE(isMoving(dump, "Control"));
}

TEST_F(Runner, TheGamesOwnAssetsPassTheCheck) {
    auto [code, err] = Run({"--check-assets"});
    EXPECT_EQ(code, 0) << err;
}

}  // namespace
}  // namespace plimble
