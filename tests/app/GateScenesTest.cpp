// The parental gate on the real scenes: every gated control that leads out of the game (a
// link, the share sheet, the store, the publisher's apps, quitting from the home screen),
// found by its PressandHold in each scene's state, does nothing when held for 1.5 s and acts
// exactly once when held for 2.2 s. Two headless runs a scene: one to find the controls, one
// to hold them.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "menus/PressandHold.h"
#include "platform/content/Json.h"
#include "testing/HeadlessRun.h"

namespace plimble {
namespace {

constexpr const char* kScenes[] = {
    "MainScene",        "MenuRhymes",      "MenuPuzzles",    "RhymesABCSong",  "RhymesTwinkle",   "RhymesMary",
    "RhymesRow",        "RhymesTisket",    "RhymesSkipToMy", "RhymesFarmerDell", "RhymesMcDonald", "RhymesYankee",
    "PuzzlesTwinkle",   "PuzzlesSkipToMy", "PuzzlesRow",     "PuzzlesTisket",  "PuzzlesMary",     "PuzzlesABCSong",
    "PuzzlesFarmerDell", "PuzzlesMcDonald", "PuzzlesYankee",
};

constexpr double kFound = 3.0;        // game seconds: when the controls are looked for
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

struct Control {
    std::string path;
    GateAction action;
};

class GateScenes : public testing::HeadlessRun, public ::testing::WithParamInterface<const char*> {
protected:
    std::vector<std::string> Args(const std::string& name) const {
        return {"--headless", "--offline", "--scene", GetParam(), "--data-dir", Path(name + "-data"), "--log", Path(name + ".log")};
    }
    // The controls on the screen at kFound that lead out, the exit control last (it ends the run).
    std::vector<Control> FindControls() {
        std::vector<std::string> args = Args("find");
        for (const std::string& more : {std::string("--seconds"), std::to_string(kFound),
                                        std::string("--dump-state"), std::to_string(kFound) + ":" + Path("found.json")})
            args.push_back(more);
        auto [code, err] = Run(args);
        EXPECT_EQ(code, 0) << err;
        const Json dump = Json::parse(Read(Path("found.json")));
        const bool isHome = std::string(GetParam()) == "MainScene";
        std::vector<Control> controls;
        for (const Json& o : dump["objects"]) {
            if (!o["activeInHierarchy"].get<bool>()) continue;
            for (const Json& c : o["components"]) {
                if (c["type"] != "PressandHold") continue;
                const auto action = static_cast<GateAction>(c["fields"]["buttonId"].get<int>());
                if (LeadsOut(action, isHome)) controls.push_back({o["path"].get<std::string>(), action});
            }
        }
        std::stable_partition(controls.begin(), controls.end(), [](const Control& c) { return c.action != GateAction::Exit; });
        return controls;
    }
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
    if (std::string(GetParam()) == "MainScene") {
        EXPECT_GE(controls.size(), 5u) << "exit, share, video, social page, publisher";
    }
    std::string script;
    for (size_t i = 0; i < controls.size(); ++i) {
        const double start = kFound + kPerControl * static_cast<double>(i);
        script += std::to_string(start) + " hold @" + controls[i].path + " " + std::to_string(kShortHold) + "\n";
        script += std::to_string(start + kWindow) + " hold @" + controls[i].path + " " + std::to_string(kLongHold) + "\n";
    }
    Write("holds.txt", script);
    const double end = kFound + kPerControl * static_cast<double>(controls.size()) + 1;
    std::vector<std::string> args = Args("hold");
    for (const std::string& more : {std::string("--seconds"), std::to_string(end), std::string("--input"), Path("holds.txt")})
        args.push_back(more);
    auto [code, err] = Run(args);
    EXPECT_EQ(code, 0) << err;
    const auto lines = LeavingLines(Read(Path("hold.log")));
    const auto within = [&](double from, double to) {
        return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first >= from && l.first < to; });
    };
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(controls[i].path);
        const double start = kFound + kPerControl * static_cast<double>(i);
        EXPECT_EQ(within(start, start + kWindow), 0) << "a 1.5 s hold acts";
        EXPECT_EQ(within(start + kWindow, start + kPerControl), 1) << "a 2.2 s hold acts other than once";
    }
    EXPECT_EQ(lines.size(), controls.size()) << ::testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(All, GateScenes, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
}  // namespace plimble
