// Every puzzle scene played as a child would: each sticker dragged onto its own shadow ends
// with the count complete, balloons rising, things falling and the restart panel up, whose
// next control leads on, and whose replay control starts a fresh round that plays out as the
// first; stickers dropped on the wrong shadows all come home uncounted. A puzzle opened from
// the puzzles menu shows the interstitial loaded on the way before it.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "platform/content/Json.h"
#include "testing/HeadlessRun.h"

namespace plimble {
namespace {

// Each test takes a scene through two headless runs. The first, Survey, dumps the state early on
// and yields the moment the scene went live, its characters and its sticker and shadow pairs. From
// these the test works out when each sticker can be taken, writes a timed input script, plays the
// scene again and checks a second dump, taken at a moment the script's timing fixes. All times are
// seconds of game time counted from the start of a run, so the second run must go live when the
// first did.
constexpr double kDrag = 0.6;          // seconds a finger takes to carry a sticker
// Leaves 0.9 - 0.6 = 0.3 s between one finger lifting and the next pressing, so two drags never
// overlap.
constexpr double kBetweenDrags = 0.9;  // from one drag's start to the next
// Comes to 1.64 s. It must cover the slowest of the three stickers, since a drag that begins too
// early finds nothing to hold.
constexpr double kGroupOut = 0.5 + 3 * 0.28 + 0.3;  // a group's routine, and a little room

class PuzzleScenes : public testing::HeadlessRun {
protected:
    // A headless run from the home screen to `scene`; returns its log.
    std::string Run(const std::string& scene, double seconds, const std::string& script,
                    const std::vector<std::string>& extra = {}) {
        Write("input.txt", script);
        std::vector<std::string> args = {"--headless", "--offline", "--seconds", std::to_string(seconds), "--scene", scene,
                                         "--data-dir", Path("data"), "--input", Path("input.txt"), "--log", Path("run.log")};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto [code, err] = HeadlessRun::Run(args);
        EXPECT_EQ(code, 0) << err;
        return Read(Path("run.log"));
    }

    struct Puzzle {
        double live = 0;  // game time the scene went live
        int characters = 0;
        std::vector<std::string> stickers, shadows;  // sticker i belongs to shadow i
        std::string next;                            // nextsceneNo
    };

    // What the scene holds, from a dump of its first moments.
    Puzzle Survey(const std::string& scene) {
        // The dump at 1.9 s has to fall before the run ends at 2 s, and the scene must be live by
        // then.
        const std::string log = Run(scene, 2, "", {"--dump-state", "1.9:" + Path("survey.json")});
        Puzzle p;
        const std::string active = "[engine] scene ";
        const size_t line = log.find(" " + scene + " active");
        EXPECT_NE(line, std::string::npos) << log;
        if (line == std::string::npos) return p;
        // Goes back to the start of the log line and reads the number it opens with; stod stops at
        // the first character that can't belong to it. On the log's first line rfind finds
        // nothing, and npos + 1 wraps round to 0, which is the right start.
        p.live = std::stod(log.substr(log.rfind('\n', line) + 1));
        const Json dump = Json::parse(Read(Path("survey.json")));
        // From a shadow's path to the path of the sticker its Drop expects. It is filled for the
        // whole dump first, because the pairs can only be put in order once the game's own list of
        // shadows is known.
        std::map<std::string, std::string> stickerOf;
        // Points into dump, so it is good only as long as dump lives.
        const Json* game = nullptr;
        for (const Json& o : dump["objects"])
            for (const Json& c : o["components"]) {
                if (c["type"] == "Drop") stickerOf[o["path"]] = c["fields"]["dragItemRef"];
                if (c["type"] == "PuzzleGame") game = &c["fields"];
            }
        EXPECT_NE(game, nullptr);
        if (!game) return p;
        p.characters = static_cast<int>((*game)["characters"].size());
        p.next = (*game)["nextsceneNo"];
        // The order of the game's list is kept: the drags follow it in threes, so it has to be the
        // order in which the stickers come out.
        for (const Json& shadow : (*game)["shadows"]) {
            p.shadows.push_back(shadow);
            p.stickers.push_back(stickerOf[shadow]);
        }
        return p;
    }

    // The characters come first, 0.38 s each after a start of 0.5 s, then the first three
    // stickers. Live at 1 s with 4 characters gives 1 + 0.5 + 1.52 + 1.64 = 4.66 s.
    static double FirstGroupOut(const Puzzle& p) { return p.live + 0.5 + 0.38 * p.characters + kGroupOut; }

    // A script dragging every sticker onto its own shadow from `at`, the first group being
    // out; returns when the last drop's restart panel is up.
    static double SolveAll(const Puzzle& p, double at, std::ostringstream& script) {
        for (size_t i = 0; i < p.stickers.size(); ++i) {
            script << at << " drag @" << p.stickers[i] << " @" << p.shadows[i] << " " << kDrag << "\n";
            at += kBetweenDrags;
            if ((i + 1) % 3 == 0) at += kGroupOut;
        }
        return at + 3.2;  // the last drop, 0.2 s to the effects and 2.8 s to the panel
    }

    // The result points into the dump, which must outlive it; null when no object has that path.
    static const Json* Object(const Json& dump, const std::string& path) {
        for (const Json& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    static const Json* Component(const Json& object, const std::string& type) {
        for (const Json& c : object["components"])
            if (c["type"] == type) return &c;
        return nullptr;
    }
};

// Both tests walk this list, so a scene added here is solved and also played wrongly.
const char* const kPuzzleScenes[] = {"PuzzlesTwinkle", "PuzzlesSkipToMy", "PuzzlesRow", "PuzzlesTisket", "PuzzlesMary",
                                     "PuzzlesFarmerDell", "PuzzlesMcDonald", "PuzzlesYankee", "PuzzlesABCSong"};

TEST_F(PuzzleScenes, EachIsSolvedByDraggingEveryStickerOntoItsShadowAndLeadsOn) {
    for (const char* scene : kPuzzleScenes) {
        SCOPED_TRACE(scene);
        const Puzzle p = Survey(scene);
        const int n = static_cast<int>(p.stickers.size());
        ASSERT_GE(n, 3);
        std::ostringstream script;
        const double reward = SolveAll(p, FirstGroupOut(p), script);
        script << reward + 0.3 << " tap @RestartPanel/NextButton\n";
        const std::string log =
            Run(scene, reward + 2.5, script.str(), {"--dump-state", std::to_string(reward) + ":" + Path("reward.json")});
        const Json dump = Json::parse(Read(Path("reward.json")));
        EXPECT_EQ(dump["statics"]["PuzzleGame.stickerCompleteCounter"], n);
        const Json* panel = Object(dump, "RestartPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE((*panel)["activeInHierarchy"].get<bool>());
        int balloons = 0, falling = 0;
        for (const Json& o : dump["objects"]) {
            if (Component(o, "BalloonTouch") && o["activeInHierarchy"].get<bool>()) ++balloons;
            if (Component(o, "FallingObjects")) ++falling;
        }
        EXPECT_GT(balloons, 0) << "balloons rising";
        EXPECT_GT(falling, 0) << "things falling";
        EXPECT_NE(log.find(" " + p.next + " active\n"), std::string::npos) << "the next control leads to " << p.next;
    }
}

// The replay control of a solved puzzle starts a round as fresh as the first: just before its
// first drag the counter is at 0, every sticker home, only the first group out, every shadow
// back and unlit; the round is then solved again group by group.
TEST_F(PuzzleScenes, TheReplayControlOfASolvedPuzzleStartsAFreshRoundThatPlaysOutAgain) {
    for (const char* scene : kPuzzleScenes) {
        SCOPED_TRACE(scene);
        const Puzzle p = Survey(scene);
        const size_t n = p.stickers.size();
        ASSERT_GE(n, 3u);
        std::ostringstream script;
        const double replay = SolveAll(p, FirstGroupOut(p), script) + 0.3;
        script << replay << " tap @RestartPanel/ReplayButton\n";
        const double again = replay + (FirstGroupOut(p) - p.live);
        const double reward = SolveAll(p, again, script);
        Run(scene, reward + 0.1, script.str(),
            {"--dump-state", std::to_string(again - 0.1) + ":" + Path("again.json"), "--dump-state",
             std::to_string(reward) + ":" + Path("reward.json")});

        const Json dump = Json::parse(Read(Path("again.json")));
        EXPECT_EQ(dump["statics"]["PuzzleGame.stickerCompleteCounter"], 0);
        const Json* panel = Object(dump, "RestartPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE((*panel)["activeInHierarchy"].get<bool>()) << "the panel goes";
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(p.stickers[i]);
            const Json* sticker = Object(dump, p.stickers[i]);
            const Json* shadow = Object(dump, p.shadows[i]);
            ASSERT_NE(sticker, nullptr);
            ASSERT_NE(shadow, nullptr);
            EXPECT_EQ((*sticker)["activeSelf"].get<bool>(), i < 3) << "the first group only";
            const Json& home = (*Component(*sticker, "Drag"))["fields"]["defaultPosition"];
            for (int axis = 0; axis < 2; ++axis)
                EXPECT_NEAR((*sticker)["position"][axis].get<double>(), home[axis].get<double>(), 1e-3);
            EXPECT_TRUE((*shadow)["activeInHierarchy"].get<bool>()) << "its shadow is back";
            EXPECT_FALSE((*Component(*shadow, "SpriteRenderer"))["enabled"].get<bool>()) << "and unlit";
        }

        const Json end = Json::parse(Read(Path("reward.json")));
        EXPECT_EQ(end["statics"]["PuzzleGame.stickerCompleteCounter"], static_cast<int>(n)) << "each drop counted once";
        const Json* endPanel = Object(end, "RestartPanel");
        ASSERT_NE(endPanel, nullptr);
        EXPECT_TRUE((*endPanel)["activeInHierarchy"].get<bool>()) << "solved again";
    }
}

// The puzzles menu asks for no interstitial; a tile tapped asks for one, which loads while the
// loading overlay is up and is shown as the puzzle begins, before its first frame. The test
// ads fill every request here and load faster than the overlay takes; the viewer closes the
// ad after its five seconds.
TEST_F(PuzzleScenes, APuzzleOpenedFromTheMenuShowsTheInterstitialBeforeItBegins) {
    Write("settings.json", R"({"adsSimulatedFillRate": 1, "adsSimulatedLoadSeconds": 0.2})");
    Write("input.txt", "0.5 tap @Canvas/PuzzlesButton\n2.5 tap @Menu/Twinkle\n");
    const auto [code, err] =
        HeadlessRun::Run({"--headless", "--offline", "--seconds", "10", "--data-dir", Path("data"), "--settings",
                          Path("settings.json"), "--input", Path("input.txt"), "--log", Path("run.log")});
    ASSERT_EQ(code, 0) << err;
    std::vector<std::string> lines;
    std::istringstream log(Read(Path("run.log")));
    for (std::string line; std::getline(log, line);) {
        const std::string message = line.substr(line.find(' ') + 1);
        if (message.starts_with("[engine] scene ") || message.starts_with("[ads] interstitial")) lines.push_back(message);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"[engine] scene 0 MainScene active", "[engine] scene 2 MenuPuzzles active",
                                               "[ads] interstitial shown", "[engine] scene 12 PuzzlesTwinkle active",
                                               "[ads] interstitial closed"}));
}

TEST_F(PuzzleScenes, StickersDroppedOnTheWrongShadowsAllComeHomeUncounted) {
    for (const char* scene : kPuzzleScenes) {
        SCOPED_TRACE(scene);
        const Puzzle p = Survey(scene);
        ASSERT_GE(p.stickers.size(), 3u);
        std::ostringstream script;
        double at = FirstGroupOut(p);
        for (size_t i = 0; i < 3; ++i) {
            // The shift by one sends stickers 0, 1 and 2 to shadows 1, 2 and 0, so none meets its
            // own. Three drags need only the first group, hence no pause for another.
            script << at << " drag @" << p.stickers[i] << " @" << p.shadows[(i + 1) % 3] << " " << kDrag << "\n";
            at += kBetweenDrags;
        }
        // The last finger lifts 0.3 s before `at`, which gives the last sticker 2.3 s to get home.
        const double settled = at + 2;
        Run(scene, settled + 0.1, script.str(), {"--dump-state", std::to_string(settled) + ":" + Path("wrong.json")});
        const Json dump = Json::parse(Read(Path("wrong.json")));
        EXPECT_EQ(dump["statics"]["PuzzleGame.stickerCompleteCounter"], 0);
        for (size_t i = 0; i < 3; ++i) {
            const Json* sticker = Object(dump, p.stickers[i]);
            ASSERT_NE(sticker, nullptr);
            EXPECT_TRUE((*sticker)["activeSelf"].get<bool>());
            // Home is read from the same dump as the position, so no coordinates are written down
            // here; only x and y are compared.
            const Json& home = (*Component(*sticker, "Drag"))["fields"]["defaultPosition"];
            for (int axis = 0; axis < 2; ++axis)
                EXPECT_NEAR((*sticker)["position"][axis].get<double>(), home[axis].get<double>(), 1e-3) << p.stickers[i];
        }
    }
}

}  // namespace
}  // namespace plimble
