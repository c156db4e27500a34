// The parental gate on the real scenes: every gated control that leads out of the game (a
// link, the share sheet, the store, the publisher's apps, the in-house ad, the rating request,
// the menus' ad tile, quitting from the home screen), found in each scene's state by its PressandHold or, for the
// ad tile, by the hold button of the popup its tap opens, does nothing when held for 1.5 s and
// acts exactly once when held for 2.2 s. Two headless runs a scene: one to find the controls,
// one to hold them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdInHouse.h"
#include "menus/PressandHold.h"
#include "platform/content/Json.h"
#include "testing/HeadlessRun.h"
#include "testing/LoopbackServer.h"

namespace plimble {
namespace {

// The menus' ad tile is the last of a row wider than the screen: eight swipes bring it on
// screen, and its tap opens the popup whose hold button is the gate.
constexpr const char* kAdTileOnScreen =
    "1.0 swipe 1100 360 100 360 0.2\n1.5 swipe 1100 360 100 360 0.2\n2.0 swipe 1100 360 100 360 0.2\n"
    "2.5 swipe 1100 360 100 360 0.2\n3.0 swipe 1100 360 100 360 0.2\n3.5 swipe 1100 360 100 360 0.2\n"
    "4.0 swipe 1100 360 100 360 0.2\n4.5 swipe 1100 360 100 360 0.2\n6.5 tap @Menu/AdTile\n";

struct SceneCase {
    const char* scene;
    const char* setUp = "";  // input before the controls are looked for
    double found = 3.0;      // game seconds: when they are looked for
    // The in-house ad's list and picture served, the internet reachable. `--scene` loads the
    // home screen first, so a home screen asked for is its second start, when the ad shows.
    bool isAdServed = false;
    // Launches played before, in the same data folder: the third counted one asks for a rating.
    int launchesBefore = 0;
    const char* name = nullptr;  // the test's, when the scene has more than one case
};

const SceneCase kScenes[] = {
    {"MainScene", "", 3.0, true},
    {.scene = "MainScene", .launchesBefore = 2, .name = "MainSceneRatingAsked"},
    {"MenuRhymes", kAdTileOnScreen, 7.0},
    {"MenuPuzzles", kAdTileOnScreen, 7.0},
    {"RhymesABCSong"}, {"RhymesTwinkle"}, {"RhymesMary"}, {"RhymesRow"}, {"RhymesTisket"}, {"RhymesSkipToMy"},
    {"RhymesFarmerDell"}, {"RhymesMcDonald"}, {"RhymesYankee"},
    {"PuzzlesTwinkle"}, {"PuzzlesSkipToMy"}, {"PuzzlesRow"}, {"PuzzlesTisket"}, {"PuzzlesMary"}, {"PuzzlesABCSong"},
    {"PuzzlesFarmerDell"}, {"PuzzlesMcDonald"}, {"PuzzlesYankee"},
};

// A one-pixel PNG: the in-house ad's picture.
constexpr char kPicture[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xdf\xc0\xf0\x1f\x00\x06\x80"
    "\x02\x7f\x10\x4c\x1b\xe1\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

constexpr double kShortHold = 1.5;
constexpr double kLongHold = 2.2;
constexpr double kPerControl = 6.0;   // a short hold, a pause, a long hold and the text's time
constexpr double kWindow = 2.5;       // after a hold's start, in which what it does is logged

// Whether the action takes the player out of the game; the exit control does so from the
// home screen only (elsewhere it goes home).
bool LeadsOut(GateAction action, bool isHome) {
    switch (action) {
    case GateAction::Exit: return isHome;
    case GateAction::RateUsOk:
    case GateAction::Share:
    case GateAction::MoreApps:
    case GateAction::Video:
    case GateAction::SocialPage:
    case GateAction::InHouseAdOpen: return true;
    default: return false;
    }
}

// Held in this order: an overlay's control first (it blocks the taps on the screen below),
// the exit control last (it ends the run).
enum class Order { Overlay, Plain, Exit };

struct Control {
    std::string path;
    Order order;
};

class GateScenes : public testing::HeadlessRun, public ::testing::WithParamInterface<SceneCase> {
protected:
    void SetUp() override {
        if (!GetParam().isAdServed) return;
        const std::string list = AdInHouse::kListFileName;
        server_ = std::make_unique<testing::LoopbackServer>(std::map<std::string, testing::LoopbackServer::Route>{
            {"/ads/" + list, {200, "7;gate"}}, {"/ads/gate.png", {200, std::string(kPicture, sizeof kPicture - 1)}}});
        // The more-apps list too, so that no request leaves the machine.
        Write("settings.json", "{\"inHouseAdFolderUrl\": \"" + server_->Url("/ads/") + "\", \"moreAppsListUrl\": \"" +
                                   server_->Url("/more-apps.txt") + "\"}");
    }
    std::vector<std::string> Args(const std::string& name, double seconds, const std::string& script) {
        Write(name + ".txt", GetParam().setUp + script);
        for (int i = 0; i < GetParam().launchesBefore; ++i) {
            auto [code, err] = Run({"--headless", "--offline", "--data-dir", Path(name + "-data"), "--seconds", "0.5"});
            EXPECT_EQ(code, 0) << err;
        }
        std::vector<std::string> args = {"--headless", "--scene", GetParam().scene, "--data-dir", Path(name + "-data"),
                                         "--log", Path(name + ".log"), "--seconds", std::to_string(seconds),
                                         "--input", Path(name + ".txt")};
        if (server_) {
            args.insert(args.end(), {"--settings", Path("settings.json")});
        } else {
            args.push_back("--offline");
        }
        return args;
    }
    // The controls on the screen at the case's time that lead out.
    std::vector<Control> FindControls() {
        const double found = GetParam().found;
        std::vector<std::string> args = Args("find", found, "");
        for (const std::string& more : {std::string("--dump-state"), std::to_string(found) + ":" + Path("found.json")})
            args.push_back(more);
        auto [code, err] = Run(args);
        EXPECT_EQ(code, 0) << err;
        const Json dump = Json::parse(Read(Path("found.json")));
        const bool isHome = std::string(GetParam().scene) == "MainScene";
        std::vector<Control> controls;
        for (const Json& o : dump["objects"]) {
            if (!o["activeInHierarchy"].get<bool>()) continue;
            const std::string path = o["path"].get<std::string>();
            for (const Json& c : o["components"]) {
                if (c["type"] == "PressAndHoldPopUp") controls.push_back({path, Order::Overlay});
                if (c["type"] != "PressandHold") continue;
                const auto action = static_cast<GateAction>(c["fields"]["buttonId"].get<int>());
                if (!LeadsOut(action, isHome)) continue;
                const Order order = action == GateAction::InHouseAdOpen || action == GateAction::RateUsOk ? Order::Overlay
                                    : action == GateAction::Exit        ? Order::Exit
                                                                        : Order::Plain;
                controls.push_back({path, order});
            }
        }
        std::stable_sort(controls.begin(), controls.end(), [](const Control& a, const Control& b) { return a.order < b.order; });
        return controls;
    }

    std::unique_ptr<testing::LoopbackServer> server_;
};

// The "[system] open/share/quit" lines of a log, by game time.
std::vector<std::pair<double, std::string>> LeavingLines(const std::string& log) {
    std::vector<std::pair<double, std::string>> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        const std::string message = line.substr(space + 1);
        if (message.starts_with("[system] open ") || message.starts_with("[system] share ") || message == "[system] quit")
            lines.emplace_back(std::stod(line.substr(0, space)), message);
    }
    return lines;
}

TEST_P(GateScenes, EachControlLeadingOutActsOnlyAfterAFullHoldAndThenOnce) {
    const std::vector<Control> controls = FindControls();
    const std::string scene = GetParam().scene;
    if (scene == "MainScene") {
        EXPECT_GE(controls.size(), 6u) << "in-house ad or rating, exit, share, video, social page, publisher";
    }
    if (scene.starts_with("Menu")) {
        EXPECT_EQ(controls.size(), 1u) << "the ad tile's popup";
    }
    const double found = GetParam().found;
    std::string script;
    for (size_t i = 0; i < controls.size(); ++i) {
        const double start = found + kPerControl * static_cast<double>(i);
        script += std::to_string(start) + " hold @" + controls[i].path + " " + std::to_string(kShortHold) + "\n";
        script += std::to_string(start + kWindow) + " hold @" + controls[i].path + " " + std::to_string(kLongHold) + "\n";
    }
    auto [code, err] = Run(Args("hold", found + kPerControl * static_cast<double>(controls.size()) + 1, script));
    EXPECT_EQ(code, 0) << err;
    const auto lines = LeavingLines(Read(Path("hold.log")));
    const auto within = [&](double from, double to) {
        return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first >= from && l.first < to; });
    };
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(controls[i].path);
        const double start = found + kPerControl * static_cast<double>(i);
        EXPECT_EQ(within(start, start + kWindow), 0) << "a 1.5 s hold acts";
        EXPECT_EQ(within(start + kWindow, start + kPerControl), 1) << "a 2.2 s hold acts other than once";
    }
    EXPECT_EQ(lines.size(), controls.size()) << ::testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(All, GateScenes, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& param) {
                             return std::string(param.param.name ? param.param.name : param.param.scene);
                         });

}  // namespace
}  // namespace plimble
