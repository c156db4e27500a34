#include "rhymes/SceneManagerAlphabet.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "rhymes/RhymeDirectorFields.h"

namespace plimble {

namespace {
constexpr float kHideInterval = 0.02f;  // seconds between two letters going
}  // namespace

void SceneManagerAlphabet::Describe(ComponentType::Builder<SceneManagerAlphabet>& type) {
    DescribeWalking(type, "isCharacterFacingRight");
    type.Field("fallPrefab", &SceneManagerAlphabet::fallPrefab)
        .Field("alphabetsCaps", &SceneManagerAlphabet::alphabetsCaps, kRequired)
        .Field("alphabetsSmall", &SceneManagerAlphabet::alphabetsSmall, kRequired)
        .Operation("NextRhyme", &SceneManagerAlphabet::NextRhyme)
        .Check([](const SceneManagerAlphabet& d) -> std::string {
            if (std::string problem = d.WalkingProblem(); !problem.empty()) return problem;
            // The story addresses letters 0 to 25 of each list directly.
            if (d.alphabetsCaps.size() < kLetters) return "alphabetsCaps: needs at least 26 letters";
            if (d.alphabetsSmall.size() < kLetters) return "alphabetsSmall: needs at least 26 letters";
            return "";
        });
}

void SceneManagerAlphabet::OnStart() {
    if (GameManager::instance) GameManager::instance->ShowBanner();
    StartRoutine("DesignStory", DesignStory());
}

void SceneManagerAlphabet::AnimateAlphabets(int type, int index) {
    const std::vector<Ref<SceneObject>>* letters = type == kCapitals ? &alphabetsCaps
                                                  : type == kSmall   ? &alphabetsSmall
                                                                     : nullptr;
    if (!letters) return;
    if (index < 0 || static_cast<size_t>(index) >= letters->size()) {
        LogLine("AnimateAlphabets: there is no letter " + std::to_string(index) + " among " +
                std::to_string(letters->size()));
        return;
    }
    SetActive((*letters)[index], true);
}

Routine SceneManagerAlphabet::DesignStory() {
    co_await Wait(3);
    SetSceneMoving(true);  // 3: on towards the capitals
    co_await Wait(19);
    for (size_t i = 0; i < alphabetsCaps.size(); ++i) {  // 22: the capitals go, still scrolling
        co_await Wait(kHideInterval);
        SetActive(alphabetsCaps[i], false);
    }
    SetSceneMoving(false);  // 22.52
    co_await Wait(1.2f);
    for (int k = 0; k < kLetters; ++k) {  // 23.72: A, B, C ... in the song's rhythm
        AnimateAlphabets(kCapitals, k);
        co_await Wait(kLetterWaits[k]);
    }
    if (moveScene) moveScene->SetSpeed(7.5f);  // 44.05: fast on to the small letters
    SetSceneMoving(true);
    co_await Wait(1.8f);
    for (size_t i = 0; i < alphabetsSmall.size(); ++i) {  // 45.85: the small letters go
        co_await Wait(kHideInterval);
        SetActive(alphabetsSmall[i], false);
    }
    SetSceneMoving(false);  // 46.37
    co_await Wait(0.7f);
    for (int k = 0; k < kLetters; ++k) {  // 47.07: a, b, c ...
        AnimateAlphabets(kSmall, k);
        co_await Wait(kLetterWaits[k]);
    }
    SetSceneMoving(true);  // 67.4: a slow drift, at 2.25 times the authored speeds
    if (moveScene) moveScene->SetSpeed(0.3f);
    co_await Wait(14);
    // 81.4: the song is over; the scene is the child's, still at 2.25 times.
    SetSceneMoving(false);
    LogLine("Swipe Enabled");
    if (swipe) swipe->enableSwipe = true;
    if (moveScene) moveScene->SetSpeed(1);
    ShowNextStep();
}

}  // namespace plimble
