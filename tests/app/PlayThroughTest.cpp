// The whole game played once in one headless run, by the input script the benchmarks play
// too (tests/fixtures/playthrough/playthrough.txt, written by make-script.py there): each
// rhyme opened by its menu tile, watched to its hand-over, walked and left by its next step,
// then every puzzle solved to its reward in the order their next controls lead, and home by
// the gate.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "runner/InputScript.h"
#include "app/Runner.h"
#include "platform/content/Json.h"
#include "testing/HeadlessRun.h"

namespace plimble {
namespace {

const std::string kScript = std::string(PLIMBLE_TEST_FIXTURES) + "/playthrough/playthrough.txt";

struct Rhyme {
    const char* scene;
    const char* handOver;  // the story's last log line before the child takes over
    const char* next;      // where its next step leads
};
// In the order of the rhymes menu.
const Rhyme kRhymes[] = {
    {"RhymesABCSong", "Swipe Enabled", "RhymesTwinkle"},
    {"RhymesTwinkle", "Swipe Enabled", "PuzzlesTwinkle"},
    {"RhymesMary", "Song End", "RhymesRow"},
    {"RhymesRow", "enable swipe", "RhymesYankee"},
    {"RhymesTisket", "enable swipe", "RhymesSkipToMy"},
    {"RhymesSkipToMy", "enable swipe", "RhymesFarmerDell"},
    {"RhymesFarmerDell", "100 Sec - scene stop", "PuzzlesFarmerDell"},
    {"RhymesMcDonald", "Swipe Enabled", "PuzzlesMcDonald"},
    {"RhymesYankee", "Swipe Enabled", "PuzzlesYankee"},
};
// From the first tile of the puzzles menu, each next control leading to the one after.
const char* const kPuzzles[] = {"PuzzlesTwinkle", "PuzzlesSkipToMy",   "PuzzlesRow",      "PuzzlesTisket", "PuzzlesMary",
                                "PuzzlesFarmerDell", "PuzzlesMcDonald", "PuzzlesYankee", "PuzzlesABCSong"};

struct Line {
    std::string time, message;
};

std::vector<Line> Lines(const std::string& log) {
    std::vector<Line> lines;
    std::istringstream in(log);
    std::string text;
    while (std::getline(in, text)) {
        const size_t space = text.find(' ');
        lines.push_back({text.substr(0, space), space == std::string::npos ? "" : text.substr(space + 1)});
    }
    return lines;
}

// "[engine] scene 5 RhymesMary active" -> "RhymesMary"
std::string ActiveScene(const std::string& message) {
    const std::string head = "[engine] scene ", tail = " active";
    if (message.rfind(head, 0) != 0 || message.size() < head.size() + tail.size() ||
        message.compare(message.size() - tail.size(), tail.size(), tail) != 0)
        return {};
    const std::string numberAndName = message.substr(head.size(), message.size() - head.size() - tail.size());
    return numberAndName.substr(numberAndName.find(' ') + 1);
}

using PlayThrough = testing::HeadlessRun;

TEST_F(PlayThrough, EveryRhymeIsHandedOverAndEveryPuzzleSolvedInOneRun) {
    const InputScript script = LoadInputScript(kScript);
    ASSERT_FALSE(script.events.empty());
    // A puzzle's reward is looked at just before the first step after its last drag.
    std::vector<double> rewards;
    double end = 0;
    for (size_t i = 0; i < script.events.size(); ++i) {
        const InputEvent& e = script.events[i];
        end = std::max(end, e.time + e.seconds);
        if (i > 0 && e.verb != InputVerb::Drag && script.events[i - 1].verb == InputVerb::Drag) rewards.push_back(e.time - 0.1);
    }
    ASSERT_EQ(rewards.size(), std::size(kPuzzles)) << "one reward a puzzle in " << kScript;

    std::vector<std::string> args = {"--headless", "--offline", "--seconds", std::to_string(end + 3), "--input", kScript,
                                     "--data-dir", Path("data"), "--log", Path("run.log")};
    for (size_t i = 0; i < rewards.size(); ++i)
        args.insert(args.end(), {"--dump-state", std::to_string(rewards[i]) + ":" + Path(std::to_string(i) + ".json")});
    const auto [code, err] = Run(args);
    ASSERT_EQ(code, 0) << err;

    const std::vector<Line> lines = Lines(Read(Path("run.log")));
    // The scenes in the order they went live, each with the lines logged while it was.
    struct Visit {
        std::string scene;
        std::vector<std::string> messages;
    };
    std::vector<Visit> visits;
    for (const Line& line : lines) {
        if (std::string scene = ActiveScene(line.message); !scene.empty()) visits.push_back({scene, {}});
        else if (!visits.empty()) visits.back().messages.push_back(line.message);
        EXPECT_EQ(line.message.find("[engine] warning"), std::string::npos) << line.time << " " << line.message;
    }

    std::vector<std::string> expected = {"MainScene"};
    for (const Rhyme& r : kRhymes) expected.insert(expected.end(), {"MenuRhymes", r.scene, r.next, "MainScene"});
    expected.emplace_back("MenuPuzzles");
    expected.insert(expected.end(), std::begin(kPuzzles), std::end(kPuzzles));
    expected.emplace_back("MainScene");
    std::vector<std::string> visited;
    for (const Visit& v : visits) visited.push_back(v.scene);
    EXPECT_EQ(visited, expected);

    // Each rhyme opened from the menu tells its whole story; one reached by another's next
    // step is left at once.
    for (size_t i = 1; i < visits.size(); ++i) {
        const auto rhyme = std::find_if(std::begin(kRhymes), std::end(kRhymes),
                                        [&](const Rhyme& r) { return visits[i].scene == r.scene; });
        if (rhyme == std::end(kRhymes) || visits[i - 1].scene != "MenuRhymes") continue;
        const auto& said = visits[i].messages;
        EXPECT_EQ(std::count(said.begin(), said.end(), rhyme->handOver), 1) << rhyme->scene << ": \"" << rhyme->handOver << "\"";
    }

    for (size_t i = 0; i < rewards.size(); ++i) {
        SCOPED_TRACE(kPuzzles[i]);
        const Json dump = Json::parse(Read(Path(std::to_string(i) + ".json")));
        EXPECT_EQ(dump["scene"]["name"], kPuzzles[i]);
        size_t shadows = 0, balloons = 0;
        bool panel = false;
        for (const Json& o : dump["objects"]) {
            if (o["path"] == "RestartPanel") panel = o["activeInHierarchy"].get<bool>();
            for (const Json& c : o["components"]) {
                if (c["type"] == "PuzzleGame") shadows = c["fields"]["shadows"].size();
                if (c["type"] == "BalloonTouch" && o["activeInHierarchy"].get<bool>()) ++balloons;
            }
        }
        EXPECT_GE(shadows, 3u);
        EXPECT_EQ(dump["statics"]["PuzzleGame.stickerCompleteCounter"], shadows) << "every sticker on its shadow";
        EXPECT_TRUE(panel) << "the restart panel is up";
        EXPECT_GT(balloons, 0u) << "balloons rising";
    }
}

}  // namespace
}  // namespace plimble
