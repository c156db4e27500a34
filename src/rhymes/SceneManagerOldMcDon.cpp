#include "rhymes/SceneManagerOldMcDon.h"

#include "core/GameManager.h"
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
            if (std::string problem = d.CharacterProblem(); !problem.empty()) return problem;
            if (d.birds.empty()) return "birds: needs at least one bird";
            for (const Ref<SceneObject>& bird : d.birds)
                if (std::string problem = Needs<TouchBirds>(bird, "birds", "TouchBirds"); !problem.empty()) return problem;
            return "";
        });
}

void SceneManagerOldMcDon::OnStart() {
    FetchAnimator();
    if (GameManager::instance) GameManager::instance->ShowBanner();
    StartRoutine("DesignStory", DesignStory());
    StartRoutine("MoveBirds", MoveBirds());
}

Routine SceneManagerOldMcDon::DesignStory() {
    co_await Wait(5);
    StopCharacters();  // 5: had a farm
    co_await Wait(4);
    MoveCharacters();  // 9
    co_await Wait(9);
    StopCharacters();  // 18
    co_await Wait(6);
    MoveCharacters();  // 24
    co_await Wait(18);
    StopCharacters();  // 42
    co_await Wait(6);
    MoveCharacters();  // 48
    co_await Wait(22);
    StopCharacters();  // 70
    co_await Wait(5);
    MoveCharacters();  // 75
    co_await Wait(20);
    StopCharacters();  // 95
    co_await Wait(7);
    MoveCharacters();  // 102
    co_await Wait(20);
    StopCharacters();  // 122
    co_await Wait(5);
    MoveCharacters();  // 127
    co_await Wait(10);
    StopCharacters();  // 137
    co_await Wait(3);
    // 140: the song is over; the child's walks run at twice the authored speeds.
    LogLine("Swipe Enabled");
    if (swipe) swipe->enableSwipe = true;
    if (moveScene) moveScene->SetSpeed(2);
    ShowNextStep();
    PlayCloseSound();
}

Routine SceneManagerOldMcDon::MoveBirds() {
    if (birds.empty()) {
        LogLine("MoveBirds: there are no birds to send");
        co_return;
    }
    for (;;) {
        co_await Wait(waitTimeBirds);
        const Ref<SceneObject>& bird = birds[static_cast<size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(birds.size())))];
        TouchBirds* flier = bird ? bird->GetComponent<TouchBirds>() : nullptr;
        if (flier && !flier->isMoving) flier->StartAgain();
    }
}

}  // namespace plimble
