/*
 * Loads asset files one after another and counts the checks that throw, so that a broken file is
 * reported without ending the run. One World and one asset store serve them all. Scenes and
 * templates are parsed, built into that world, checked and destroyed again, while animations,
 * sounds, words and art are only fetched by type. The catalogue is read first because it supplies
 * scene paths for the later checks.
 */
#include "runner/AssetCheck.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "rhymes/SongWords.h"
#include "platform/scene/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/services/Services.h"

namespace plimble {

namespace {

// Cuts by length alone, so the caller must already know that `file` ends with `suffix`:
// "walk.clip.json" less ".clip.json" gives "walk".
std::string Stem(const std::string& file, const std::string& suffix) { return file.substr(0, file.size() - suffix.size()); }

}  // namespace

int CheckAssets(const std::string& assetsDir, const std::string& extraSceneFile) {
    World world;
    world.GetLog().SetKeepLines(false);
    auto assets = std::make_shared<Assets>(assetsDir, std::make_shared<FileAssetReader>());
    world.GetServices().assets = assets;
    int checked = 0, broken = 0;
    auto check = [&](const std::function<void()>& work) {
        // Counted before the work runs, so a check that throws is in both totals.
        ++checked;
        try {
            work();
        } catch (const std::exception& e) {
            ++broken;
            PrintError(e.what());
        }
    };
    auto build = [&](const std::string& path) {
        auto text = assets->Reader().Read(path);
        if (!text) throw SceneError(CannotBeRead(assets->Reader(), path));
        auto data = ParseSceneFile(*text, path);
        std::vector<SceneObject*> roots = BuildSceneObjects(world, *assets, *data, nullptr);
        // Taken away whether or not the check passes, so that the next file starts clean.
        struct Teardown {
            // `roots` is declared before the teardown and so outlives it: locals are destroyed in
            // reverse order.
            World& world;
            std::vector<SceneObject*>& roots;
            ~Teardown() {
                for (SceneObject* o : roots) world.DestroyNow(*o);
            }
        } teardown{world, roots};
        CheckSceneObjects(roots, path);
    };

    std::vector<std::string> scenes;
    // Reading the catalogue counts as a check of its own. If it cannot be loaded, none of its
    // scenes are listed, but the showcases and the other folders are still checked.
    check([&] {
        world.Scenes().LoadCatalogue();
        for (size_t i = 0; i < world.Scenes().Catalogue().size(); ++i)
            scenes.push_back(assets->PathOf(world.Scenes().FileOf(static_cast<int>(i))));
    });
    // The showcases are scenes outside the catalogue that tools and tests load by file.
    for (const auto& file : assets->List("scenes/showcase"))
        if (file.ends_with(".json")) scenes.push_back(assets->PathOf("scenes/showcase/" + file));
    if (!extraSceneFile.empty()) scenes.push_back(extraSceneFile);
    for (const auto& path : scenes) check([&] { build(path); });
    for (const auto& file : assets->List("templates"))
        if (file.ends_with(".json")) check([&] { build(assets->PathOf("templates/" + file)); });
    for (const auto& file : assets->List("anim")) {
        // Two kinds of file share this folder, told apart by their double endings; a file with
        // neither is passed over uncounted.
        if (file.ends_with(".controller.json"))
            check([&] { assets->Get<AnimatorController>(Stem(file, ".controller.json")); });
        else if (file.ends_with(".clip.json"))
            check([&] { assets->Get<AnimationClip>(Stem(file, ".clip.json")); });
    }
    for (const auto& file : assets->List("audio"))
        if (file.ends_with(".json")) check([&] { assets->Get<AudioClip>(Stem(file, ".json")); });
    for (const auto& file : assets->List("words"))
        if (file.ends_with(".json")) check([&] { assets->Get<SongWords>(Stem(file, ".json")); });
    for (const auto& file : assets->List("art"))
        if (file.ends_with(".svg")) check([&] { assets->Get<Sprite>(Stem(file, ".svg")); });

    std::printf("checked %d asset files: %d broken\n", checked, broken);
    return broken;
}

}  // namespace plimble
