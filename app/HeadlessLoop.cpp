#include "HeadlessLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "Game.h"
#include "platform/InputScriptPlayer.h"
#include "platform/SceneManager.h"
#include "platform/ScreenRect.h"
#include "platform/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/StateDump.h"
#include "platform/services/AppQuit.h"
#include "platform/services/Services.h"

namespace plimble {

namespace {
constexpr double kTimeTolerance = 1e-9;  // seconds; frame times are exact multiples of 1/fps
}

HeadlessLoop::HeadlessLoop(World& world, const Options& options) : world_(world), options_(options), dumps_(options.dumps) {
    std::stable_sort(dumps_.begin(), dumps_.end(), [](const TimedFile& a, const TimedFile& b) { return a.time < b.time; });
}

HeadlessLoop::~HeadlessLoop() = default;

bool HeadlessLoop::Start() {
    if (!options_.inputFile.empty()) {
        try {
            World& world = world_;
            input_ = std::make_unique<InputScriptPlayer>(
                LoadInputScript(options_.inputFile), [&world](const std::string& path) -> std::optional<Vector2> {
                    SceneObject* o = world.Find(path);
                    if (!o) return std::nullopt;
                    if (auto rect = ScreenRectOf(world, *o)) return rect->Center();
                    return std::nullopt;
                });
        } catch (const InputScriptError& e) {
            std::fprintf(stderr, "plimble: %s\n", e.what());
            return false;
        }
    }
    SceneManager& scenes = world_.Scenes();
    try {
        scenes.LoadCatalogue();
        if (!options_.scene.empty()) {
            targetScene_ = scenes.IndexOf(options_.scene);
            if (targetScene_ < 0) {
                std::string names;
                for (const auto& n : scenes.Catalogue()) names += " " + n;
                std::fprintf(stderr, "plimble: no scene \"%s\" in the catalogue; it has:%s\n", options_.scene.c_str(),
                             names.c_str());
                return false;
            }
        }
        scenes.LoadNow(0);
    } catch (const SceneError& e) {
        std::fprintf(stderr, "plimble: %s\n", e.what());
        return false;
    }
    if (!options_.screenshots.empty())
        std::fprintf(stderr, "plimble: screenshots need the desktop front end, which this build lacks\n");
    return true;
}

void HeadlessLoop::WriteDue(double time, bool all) {
    while (!dumps_.empty() && (all || dumps_.front().time <= time + kTimeTolerance)) {
        std::ofstream out(dumps_.front().path, std::ios::trunc);
        if (!out) {
            std::fprintf(stderr, "plimble: cannot write %s\n", dumps_.front().path.c_str());
        } else {
            out << DumpState(world_).dump(2) << '\n';
        }
        dumps_.erase(dumps_.begin());
    }
}

int HeadlessLoop::Run() {
    if (!Start()) return 1;
    const double fps = options_.fps;
    const float delta = 1.0f / static_cast<float>(fps);
    for (long long frame = 0;; ++frame) {
        const double time = static_cast<double>(frame) / fps;
        if (options_.seconds && time > *options_.seconds + kTimeTolerance) break;
        if (input_) {
            InputFrame in = input_->Step(time);
            for (const auto& error : in.errors) std::fprintf(stderr, "plimble: %s\n", error.c_str());
            if (!in.errors.empty()) return 1;
            in.ApplyTo(world_.GetInput());
        }
        world_.RunFrame(time, delta);
        if (!world_.FirstError().empty()) {
            std::fprintf(stderr, "plimble: %s\n", world_.FirstError().c_str());
            return 1;
        }
        WriteDue(time, false);
        if (frame == 0) {
            // After the home screen's first frame, go where the command line asks, the way
            // the game's own controls go.
            if (targetScene_ >= 0) game::GoToScene(world_, targetScene_);
            if (!options_.sceneFile.empty()) game::GoToSceneFile(world_, options_.sceneFile);
        }
        if (world_.GetServices().quit->Requested()) break;
    }
    WriteDue(0, true);
    return 0;
}

}  // namespace plimble
