#include "rhymes/SceneManagerYankee.h"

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

Routine SceneManagerYankee::DesignStory() {
    co_await Wait(6);
    co_await Mark(6);
    StopCharacters();
    co_await Wait(7);
    co_await Mark(13);
    MoveCharacters();  // went to town
    co_await Wait(18);
    co_await Mark(31);
    StopCharacters();
    co_await Wait(8);
    co_await Mark(39);
    MoveCharacters();
    co_await Wait(15);
    co_await Mark(54);
    StopCharacters();
    co_await Wait(9);
    co_await Mark(63);
    MoveCharacters();
    co_await Wait(22);
    co_await Mark(85);
    StopCharacters();
    co_await Wait(9);
    co_await Mark(94);
    MoveCharacters();  // the long ride of the instrumental break
    LogLine("Break");
    co_await Wait(29);
    co_await Mark(123);
    StopCharacters();
    co_await Wait(2);
    co_await Mark(125);
    // The song is over; the child's walks run at three times the authored speeds.
    LogLine("Swipe Enabled");
    if (swipe) swipe->enableSwipe = true;
    if (moveScene) moveScene->SetSpeed(3);
    ShowNextStep();
}

}  // namespace plimble
