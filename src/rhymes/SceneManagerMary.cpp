#include "rhymes/SceneManagerMary.h"

#include "core/GameManager.h"
#include "motion/HalfTurn.h"
#include "motion/MoveObject.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "rhymes/MaryTouch.h"
#include "rhymes/RhymeDirectorFields.h"

namespace plimble {

void SceneManagerMary::Describe(ComponentType::Builder<SceneManagerMary>& type) {
    type.Field("mary", &SceneManagerMary::mary, kRequired)
        .Field("lamb", &SceneManagerMary::lamb, kRequired)
        .Field("bus", &SceneManagerMary::bus, kRequired)
        .Field("kids", &SceneManagerMary::kids, kRequired)
        .Field("maryTouchScript", &SceneManagerMary::maryTouchScript, kRequired);
    DescribeWalking(type, "isMaryFacingRight");
    type.Operation("NextRhymes", &SceneManagerMary::NextRhymes).Check([](const SceneManagerMary& d) {
        std::string problem = d.WalkingProblem();
        if (problem.empty()) problem = Needs<Animator>(d.mary, "mary", "Animator");
        if (problem.empty()) problem = Needs<Animator>(d.lamb, "lamb", "Animator");
        if (problem.empty()) problem = Needs<MoveObject>(d.lamb, "lamb", "MoveObject");
        if (problem.empty()) problem = Needs<Animator>(d.bus, "bus", "Animator");
        if (problem.empty()) problem = Needs<MoveObject>(d.bus, "bus", "MoveObject");
        if (problem.empty() && d.bus && !d.bus->FindChild("Mary"))
            problem = "bus: the object \"" + d.bus->Name() + "\" has no child \"Mary\"";
        return problem;
    });
}

void SceneManagerMary::OnStart() {
    maryAnimator = mary ? mary->GetComponent<Animator>() : nullptr;
    lambAnimator = lamb ? lamb->GetComponent<Animator>() : nullptr;
    lambMoveScript = lamb ? lamb->GetComponent<MoveObject>() : nullptr;
    if (GameManager::instance) GameManager::instance->ShowBanner();
    StartRoutine("DesignScene", DesignScene());
}

void SceneManagerMary::SetOff() {
    SetPose(maryAnimator, "idle", false, "jump", true);
    SetPose(lambAnimator, "idle", false, "jump", true);
    SetSceneMoving(true);
}

void SceneManagerMary::ComeToRest() {
    SetPose(maryAnimator, "idle", true, "jump", false);
    SetPose(lambAnimator, "idle", true, "jump", false);
    SetSceneMoving(false);
}

Routine SceneManagerMary::DesignScene() {
    co_await Wait(0.01f);
    // 0.01
    Ref<MoveObject> busMove = bus ? bus->GetComponent<MoveObject>() : nullptr;
    Ref<Animator> busAnimator = bus ? bus->GetComponent<Animator>() : nullptr;
    co_await Wait(4.2f);
    SetBool(lambAnimator, "idle", true);  // 4.21
    co_await Wait(1.3f);
    SetBool(maryAnimator, "idle", true);  // 5.51
    co_await Wait(0.5f);
    // 6.01: the lamb trots to the point and back, turning at each end, until told otherwise.
    SetBool(lambAnimator, "idle", false);
    if (lambMoveScript) {
        lambMoveScript->newPosition = {1.1f, -2.3f, 0};
        lambMoveScript->loop = true;
        lambMoveScript->reverse = true;
        lambMoveScript->StartAgain();
    }
    co_await Wait(9);
    SetBool(lambAnimator, "idle", true);  // 15.01
    co_await Wait(1.2f);
    if (maryTouchScript) maryTouchScript->lockMaryTouch = true;  // 16.21
    co_await Wait(0.8f);
    SetOff();  // 17.01
    co_await Wait(6.5f);
    if (maryTouchScript) maryTouchScript->lockMaryTouch = false;  // 23.51
    ComeToRest();
    co_await Wait(1);
    // 24.51: the bus drives in to the point the scene set for it.
    SetActive(bus, true);
    SetBool(busAnimator, "idle", false);
    if (busMove) busMove->isMoving = true;
    co_await Wait(4.3f);
    SetBool(busAnimator, "idle", true);  // 28.81
    co_await Wait(0.4f);
    SetActive(mary, false);  // 29.21
    SetActive(lamb, false);
    co_await Wait(1.7f);
    // 30.91
    Ref<SceneObject> maryInBus = bus ? bus->FindChild("Mary") : nullptr;
    SetActive(maryInBus, true);
    co_await Wait(2);
    // 32.91: the landscape rolls past the bus.
    SetBool(busAnimator, "idle", false);
    SetSceneMoving(true);
    co_await Wait(7.4f);
    SetBool(busAnimator, "idle", true);  // 40.31
    SetSceneMoving(false);
    co_await Wait(1);
    // 41.31: out with the children.
    SetActive(maryInBus, false);
    SetActive(mary, true);
    SetActive(lamb, true);
    SetActive(kids, true);
    SetBool(maryAnimator, "idle", true);
    SetBool(lambAnimator, "idle", true);
    co_await Wait(1);
    // 42.31: the bus drives off.
    SetBool(busAnimator, "idle", false);
    if (busMove) {
        busMove->newPosition = {25, -0.69f, 0};
        busMove->StartAgain();
    }
    co_await Wait(4);
    // 46.31
    if (lambMoveScript) {
        lambMoveScript->newPosition = {4.3f, -2.3f, 0};
        lambMoveScript->StartAgain();
    }
    SetBool(lambAnimator, "idle", false);
    co_await Wait(15);
    SetBool(lambAnimator, "idle", true);  // 61.31
    co_await Wait(6.2f);
    if (maryTouchScript) maryTouchScript->lockMaryTouch = true;  // 67.51
    co_await Wait(0.8f);
    SetOff();  // 68.31
    if (maryTouchScript) maryTouchScript->lockMaryTouch = false;
    co_await Wait(8.7f);
    ComeToRest();  // 77.01
    if (lambMoveScript) lambMoveScript->newPosition = {6.95f, -2.3f, 0};
    co_await Wait(1.5f);
    if (lambMoveScript) lambMoveScript->StartAgain();  // 78.51
    SetPose(lambAnimator, "idle", false, "jump", true);
    co_await Wait(20);
    SetPose(lambAnimator, "idle", true, "jump", false);  // 98.51
    co_await Wait(3);
    SetPose(lambAnimator, "idle", false, "jump", true);  // 101.51
    if (lambMoveScript) lambMoveScript->StartAgain();
    co_await Wait(20);
    SetPose(lambAnimator, "idle", true, "jump", false);  // 121.51
    co_await Wait(6.2f);
    // 127.71: the song is over; the scene is the child's.
    if (lambMoveScript) {
        lambMoveScript->isMoving = false;
        lambMoveScript->loop = false;
    }
    LogLine("Song End");
    if (swipe) swipe->enableSwipe = true;
    ShowNextStep();
}

void SceneManagerMary::MoveCharactersonSwipe(bool isRight) {
    isCharacterMoving = true;
    if (isFacingRight != isRight) {
        isFacingRight = isRight;
        if (mary) HalfTurn(mary->GetTransform(), GetTransform().Position(), GetTransform().Up());
        if (lamb) HalfTurn(lamb->GetTransform());
    }
    SetPose(maryAnimator, "idle", false, "jump", true);
    SetPose(lambAnimator, "idle", false, "jump", true);
}

void SceneManagerMary::StopCharacters() {
    isCharacterMoving = false;
    SetPose(maryAnimator, "idle", true, "jump", false);
    SetPose(lambAnimator, "idle", true, "jump", false);
}

}  // namespace plimble
