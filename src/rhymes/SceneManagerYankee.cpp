#include "rhymes/SceneManagerYankee.h"

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "rhymes/RhymeDirectorFields.h"

namespace plimble {

void SceneManagerYankee::Describe(ComponentType::Builder<SceneManagerYankee>& type) {
    DescribeCharacter(type);
    DescribeWalking(type, "isCharacterFacingRight");
    type.Operation("NextPuzzle", &SceneManagerYankee::NextPuzzle).Check([](const SceneManagerYankee& d) {
        return d.CharacterProblem();
    });
}

void SceneManagerYankee::OnStart() {
    FetchAnimator();
    if (GameManager::instance) GameManager::instance->ShowBanner();
    StartRoutine("DesignStory", DesignStory());
}

Routine SceneManagerYankee::DesignStory() {
    co_await Wait(6);
    StopCharacters();  // 6
    co_await Wait(7);
    MoveCharacters();  // 13: went to town
    co_await Wait(18);
    StopCharacters();  // 31
    co_await Wait(8);
    MoveCharacters();  // 39
    co_await Wait(15);
    StopCharacters();  // 54
    co_await Wait(9);
    MoveCharacters();  // 63
    co_await Wait(22);
    StopCharacters();  // 85
    co_await Wait(9);
    MoveCharacters();  // 94: the long ride of the instrumental break
    LogLine("Break");
    co_await Wait(29);
    StopCharacters();  // 123
    co_await Wait(2);
    // 125: the song is over; the child's walks run at three times the authored speeds.
    LogLine("Swipe Enabled");
    if (swipe) swipe->enableSwipe = true;
    if (moveScene) moveScene->SetSpeed(3);
    ShowNextStep();
}

}  // namespace plimble
