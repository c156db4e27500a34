#include "rhymes/SceneManagerFarmerDell.h"

#include "core/GameManager.h"
#include "motion/HalfTurn.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "rhymes/RhymeDirectorFields.h"

namespace plimble {

void SceneManagerFarmerDell::Describe(ComponentType::Builder<SceneManagerFarmerDell>& type) {
    using D = SceneManagerFarmerDell;
    type.Field("tractor", &D::tractor, kRequired)
        .Field("trailerDog", &D::trailerDog, kRequired)
        .Field("trailerCat", &D::trailerCat, kRequired)
        .Field("trailerMouse", &D::trailerMouse, kRequired)
        .Field("trailerWife", &D::trailerWife, kRequired)
        .Field("trailerNurse", &D::trailerNurse, kRequired)
        .Field("trailerChild", &D::trailerChild, kRequired)
        .Field("trailerCow", &D::trailerCow, kRequired)
        .Field("dog", &D::dog, kRequired)
        .Field("cat", &D::cat, kRequired)
        .Field("mouse", &D::mouse, kRequired)
        .Field("wife", &D::wife, kRequired)
        .Field("nurse", &D::nurse, kRequired)
        .Field("child", &D::child, kRequired)
        .Field("cow", &D::cow, kRequired)
        .Field("showSound", &D::showSound, kRequired);
    DescribeWalking(type, "isCharacterFacingRight");
    type.Operation("NextPuzzle", &D::NextPuzzle).Check([](const D& d) {
        std::string problem = d.WalkingProblem();
        if (problem.empty()) problem = Needs<Animator>(d.tractor, "tractor", "Animator");
        if (problem.empty() && d.tractor && !d.tractor->Parent())
            problem = "tractor: the object \"" + d.tractor->Name() + "\" needs a parent to turn with its trailer";
        return problem;
    });
}

void SceneManagerFarmerDell::OnStart() {
    if (GameManager::instance) GameManager::instance->ShowBanner();
    tractorAnimator = tractor ? tractor->GetComponent<Animator>() : nullptr;
    StartRoutine("DesignStory", DesignStory());
}

void SceneManagerFarmerDell::Stop() {
    SetSceneMoving(false);
    SetBool(tractorAnimator, "idle", true);
}

void SceneManagerFarmerDell::Board(const Ref<SceneObject>& rider, const Ref<SceneObject>& standing) {
    SetActive(rider, true);
    SetActive(standing, false);
    PlayShowSound();
    SetSceneMoving(true);
    SetBool(tractorAnimator, "idle", false);
}

void SceneManagerFarmerDell::PlayShowSound() {
    if (showSound) showSound->Play();
}

Routine SceneManagerFarmerDell::DesignStory() {
    co_await Wait(2);
    SetSceneMoving(true);  // 2: off, as the tractor's controller starts
    co_await Wait(16);
    Stop();  // 18
    co_await Wait(2);
    Board(trailerWife, wife);  // 20: the farmer takes a wife
    co_await Wait(10);
    Stop();  // 30
    co_await Wait(2);
    Board(trailerChild, child);  // 32
    co_await Wait(7);
    Stop();  // 39
    co_await Wait(3.5f);
    Board(trailerNurse, nurse);  // 42.5
    co_await Wait(7.5f);
    Stop();  // 50
    co_await Wait(4);
    Board(trailerCow, cow);  // 54
    co_await Wait(6);
    Stop();  // 60
    co_await Wait(4);
    Board(trailerDog, dog);  // 64
    co_await Wait(6);
    Stop();  // 70
    co_await Wait(4);
    Board(trailerCat, cat);  // 74
    co_await Wait(6);
    Stop();  // 80
    co_await Wait(5);
    Board(trailerMouse, mouse);  // 85
    co_await Wait(22);
    // 107: the last verse; here the tractor is told before the scroller stops.
    LogLine("100 Sec - scene stop");
    SetBool(tractorAnimator, "idle", true);
    SetSceneMoving(false);
    co_await Wait(3);
    // 110: everyone back at the roadside; the scene is the child's.
    if (swipe) swipe->enableSwipe = true;
    HideTrailer();
    ShowAllCharacters();
    PlayShowSound();
    ShowNextStep();
    PlayCloseSound();
}

void SceneManagerFarmerDell::HideTrailer() {
    for (const Ref<SceneObject>* rider :
         {&trailerDog, &trailerCat, &trailerMouse, &trailerWife, &trailerNurse, &trailerChild, &trailerCow})
        SetActive(*rider, false);
}

void SceneManagerFarmerDell::ShowAllCharacters() {
    for (const Ref<SceneObject>* standing : {&dog, &cat, &mouse, &wife, &nurse, &child, &cow}) SetActive(*standing, true);
}

void SceneManagerFarmerDell::MoveCharactersonSwipe(bool isRight) {
    isCharacterMoving = true;
    if (isFacingRight != isRight) {
        isFacingRight = isRight;
        // The tractor turns with everything it pulls.
        if (tractor && tractor->Parent()) HalfTurn(tractor->Parent()->GetTransform());
    }
    SetBool(tractorAnimator, "idle", false);
}

void SceneManagerFarmerDell::StopCharacters() {
    isCharacterMoving = false;
    SetBool(tractorAnimator, "idle", true);
    SetSceneMoving(false);
}

}  // namespace plimble
