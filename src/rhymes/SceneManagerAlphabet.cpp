#include "rhymes/SceneManagerAlphabet.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "rhymes/RhymeDirectorFields.h"

namespace plimble {

namespace {
constexpr float kHideInterval = 0.02f;  // seconds between two letters going
// The last verse's drift runs this many times slower than the child's walks after it, so
// that the small letters are still in view when the song ends.
constexpr float kDriftSlowdown = 20;

// How many letters a list has past Z: each takes a moment to go.
double LettersPastZ(const std::vector<Ref<SceneObject>>& letters) {
    return static_cast<double>(letters.size()) - SceneManagerAlphabet::kLetters;
}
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
    // The times are those of a scene with A to Z and no more of each kind.
    double pastZ = 0;
    co_await Wait(3);
    co_await Mark(3);
    SetSceneMoving(true);  // on towards the capitals
    co_await Wait(19);
    co_await Mark(22);
    for (size_t i = 0; i < alphabetsCaps.size(); ++i) {  // the capitals go, still scrolling
        co_await Wait(kHideInterval);
        SetActive(alphabetsCaps[i], false);
    }
    pastZ += LettersPastZ(alphabetsCaps) * kHideInterval;
    co_await Mark(22.52 + pastZ);
    SetSceneMoving(false);
    co_await Wait(1.2f);
    co_await Mark(23.72 + pastZ);
    for (int k = 0; k < kLetters; ++k) {  // A, B, C ... in the song's rhythm
        AnimateAlphabets(kCapitals, k);
        co_await Wait(kLetterWaits[k]);
    }
    co_await Mark(44.05 + pastZ);
    if (moveScene) moveScene->SetSpeed(7.5f);  // fast on to the small letters
    SetSceneMoving(true);
    co_await Wait(1.8f);
    co_await Mark(45.85 + pastZ);
    for (size_t i = 0; i < alphabetsSmall.size(); ++i) {  // the small letters go
        co_await Wait(kHideInterval);
        SetActive(alphabetsSmall[i], false);
    }
    pastZ += LettersPastZ(alphabetsSmall) * kHideInterval;
    co_await Mark(46.37 + pastZ);
    SetSceneMoving(false);
    co_await Wait(0.7f);
    co_await Mark(47.07 + pastZ);
    for (int k = 0; k < kLetters; ++k) {  // a, b, c ...
        AnimateAlphabets(kSmall, k);
        co_await Wait(kLetterWaits[k]);
    }
    co_await Mark(67.4 + pastZ);
    SetSceneMoving(true);  // a slow drift, the letters still in view
    if (moveScene) moveScene->SetSpeed(0.3f / kDriftSlowdown);
    co_await Wait(14);
    co_await Mark(81.4 + pastZ);
    // The song is over; the scene is the child's, at 2.25 times the authored speeds.
    SetSceneMoving(false);
    if (moveScene) moveScene->SetSpeed(kDriftSlowdown);
    LogLine("Swipe Enabled");
    if (swipe) swipe->enableSwipe = true;
    if (moveScene) moveScene->SetSpeed(1);
    ShowNextStep();
}

}  // namespace plimble
