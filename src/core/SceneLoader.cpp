#include "core/SceneLoader.h"

#include <algorithm>
#include <memory>

#include "core/GameManager.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {
constexpr float kPanelDelay = 0.46f;       // seconds of blocked taps before the panel shows
constexpr float kLoadDelay = 0.1f;         // seconds of panel before the load begins
constexpr float kProgressWhenRead = 0.9f;  // what the engine reports once the scene is read
}  // namespace

void SceneLoader::Describe(ComponentType::Builder<SceneLoader>& type) {
    type.Field("panel", &SceneLoader::panel, kRequired).Field("slider", &SceneLoader::slider, kRequired);
}

float SceneLoader::BarValue(float progress) { return std::clamp(progress / kProgressWhenRead, 0.0f, 1.0f); }

void SceneLoader::OnStart() {
    GameManager::BlockTaps(true);
    StartRoutine("LoadAsynchrously", LoadAsynchrously(static_cast<int>(GameManager::level)));
}

Routine SceneLoader::LoadAsynchrously(int sceneId) {
    co_await Wait(kPanelDelay);
    if (panel) panel->SetActive(true);
    co_await Wait(kLoadDelay);
    std::shared_ptr<SceneLoad> load = GetWorld().Scenes().LoadAsync(sceneId);
    GameManager::BlockTaps(false);
    while (!load->IsDone()) {
        if (slider) slider->SetValue(BarValue(load->Progress()));
        co_await NextFrame();
    }
}

}  // namespace plimble
