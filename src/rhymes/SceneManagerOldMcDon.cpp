/*
 * Runs two coroutines side by side: the story, which alternates StopCharacters and MoveCharacters
 * until the song ends, and MoveBirds, which loops without an end of its own. They share no state
 * declared here, so the timing of one can change without the other.
 */
#include "rhymes/SceneManagerOldMcDon.h"

#include "interactions/TouchBirds.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "rhymes/RhymeDirectorFields.h"

namespace plimble {

void SceneManagerOldMcDon::Describe(ComponentType::Builder<SceneManagerOldMcDon>& type) {
    DescribeCharacter(type);
    DescribeWalking(type, "isCharacterFacingRight");
    type.Field("waitTimeBirds", &SceneManagerOldMcDon::waitTimeBirds, kRequired)
        .Field("birds", &SceneManagerOldMcDon::birds, kRequired)
        .Operation("NextPuzzle", &SceneManagerOldMcDon::NextPuzzle)
        .Check([](const SceneManagerOldMcDon& d) -> std::string {
            // The walker's own problems come first, then the birds. Every entry is tested, because
            // MoveBirds may draw any of them.
            if (std::string problem = d.CharacterProblem(); !problem.empty()) return problem;
            if (d.birds.empty()) return "birds: needs at least one bird";
            for (const Ref<SceneObject>& bird : d.birds)
                if (std::string problem = Needs<TouchBirds>(bird, "birds", "TouchBirds"); !problem.empty()) return problem;
            return "";
        });
}

void SceneManagerOldMcDon::OnStart() {
    WalkingDirector::OnStart();
    StartRoutine("MoveBirds", MoveBirds());
}

// Each Mark is the sum of the waits so far: 5, 5 + 4 = 9, 9 + 9 = 18, up to 140.
Routine SceneManagerOldMcDon::DesignStory() {
    co_await Wait(5);
    co_await Mark(5);
    StopCharacters();  // had a farm
    co_await Wait(4);
    co_await Mark(9);
    MoveCharacters();
    co_await Wait(9);
    co_await Mark(18);
    StopCharacters();
    co_await Wait(6);
    co_await Mark(24);
    MoveCharacters();
    co_await Wait(18);
    co_await Mark(42);
    StopCharacters();
    co_await Wait(6);
    co_await Mark(48);
    MoveCharacters();
    co_await Wait(22);
    co_await Mark(70);
    StopCharacters();
    co_await Wait(5);
    co_await Mark(75);
    MoveCharacters();
    co_await Wait(20);
    co_await Mark(95);
    StopCharacters();
    co_await Wait(7);
    co_await Mark(102);
    MoveCharacters();
    co_await Wait(20);
    co_await Mark(122);
    StopCharacters();
    co_await Wait(5);
    co_await Mark(127);
    MoveCharacters();
    co_await Wait(10);
    co_await Mark(137);
    StopCharacters();
    co_await Wait(3);
    co_await Mark(140);
    // The song is over; the child's walks run at twice the authored speeds.
    LogLine("Swipe Enabled");
    if (swipe) swipe->enableSwipe = true;
    if (moveScene) moveScene->SetSpeed(2);
    ShowNextStep();
    PlayCloseSound();
}

Routine SceneManagerOldMcDon::MoveBirds() {
    // An empty list has no valid index to draw, so the routine ends before the loop.
    if (birds.empty()) {
        LogLine("MoveBirds: there are no birds to send");
        co_return;
    }
    for (;;) {
        // Waiting first means no bird goes before one full interval. It is also the loop's only
        // pause; without it the loop would never give up control.
        co_await Wait(waitTimeBirds);
        const Ref<SceneObject>& bird = birds[static_cast<size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(birds.size())))];
        TouchBirds* flier = bird ? bird->GetComponent<TouchBirds>() : nullptr;
        // A bird still in flight is left alone and no other is drawn in its place, so that turn
        // passes without a new bird.
        if (flier && !flier->isMoving) flier->StartAgain();
    }
}

}  // namespace plimble
