/*
 * Plays the rhyme as one long timed coroutine, then lets swipes move Mary and the lamb. The story
 * works by setting animator flags, switching objects on and off, and giving the MoveObject
 * components of lamb and bus a new point before restarting them. SetOff and ComeToRest pair the
 * skipping poses with the scrolling; the swipe handlers set the same poses but leave the scrolling
 * alone. OnStart has to find the animators and the lamb's mover first, since both the story and
 * the swipes use them.
 */
#include "rhymes/SceneManagerMary.h"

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
    // Tests run in order and stop at the first problem. They cover what the story relies on: the
    // animators, the two movers, and the bus's child "Mary", which is looked up by name in the
    // middle of the song.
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

// Only Mary's and the lamb's components are kept as members, because the swipe handlers need them
// too. Those of the bus serve the story alone and are local to it.
void SceneManagerMary::OnStart() {
    maryAnimator = mary ? mary->GetComponent<Animator>() : nullptr;
    lambAnimator = lamb ? lamb->GetComponent<Animator>() : nullptr;
    lambMoveScript = lamb ? lamb->GetComponent<MoveObject>() : nullptr;
    RhymeDirector::OnStart();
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

// Each Mark is the running total of the waits: 0.01 + 4.2 = 4.21, then + 1.3 = 5.51, up to 127.71.
// A changed Wait shifts every Mark after it.
Routine SceneManagerMary::DesignStory() {
    co_await Wait(0.01f);
    co_await Mark(0.01);
    // These locals live in the coroutine, so they last across all its waits until the story ends.
    Ref<MoveObject> busMove = bus ? bus->GetComponent<MoveObject>() : nullptr;
    Ref<Animator> busAnimator = bus ? bus->GetComponent<Animator>() : nullptr;
    co_await Wait(4.2f);
    co_await Mark(4.21);
    SetBool(lambAnimator, "idle", true);
    co_await Wait(1.3f);
    co_await Mark(5.51);
    SetBool(maryAnimator, "idle", true);
    co_await Wait(0.5f);
    co_await Mark(6.01);
    // The lamb trots to the point and back, turning at each end, until told otherwise.
    SetBool(lambAnimator, "idle", false);
    if (lambMoveScript) {
        lambMoveScript->newPosition = {1.1f, -2.3f, 0};
        lambMoveScript->loop = true;
        lambMoveScript->reverse = true;
        lambMoveScript->StartAgain();
    }
    co_await Wait(9);
    co_await Mark(15.01);
    SetBool(lambAnimator, "idle", true);
    co_await Wait(1.2f);
    co_await Mark(16.21);
    // The lock goes on 0.8 s before the two set off, and for this walk it stays on until they are
    // about to rest, 7.3 s in all.
    if (maryTouchScript) maryTouchScript->lockMaryTouch = true;
    co_await Wait(0.8f);
    co_await Mark(17.01);
    SetOff();
    co_await Wait(6.5f);
    co_await Mark(23.51);
    if (maryTouchScript) maryTouchScript->lockMaryTouch = false;
    ComeToRest();
    co_await Wait(1);
    co_await Mark(24.51);
    // The bus drives in to the point the scene set for it.
    SetActive(bus, true);
    SetBool(busAnimator, "idle", false);
    if (busMove) busMove->isMoving = true;
    co_await Wait(4.3f);
    co_await Mark(28.81);
    SetBool(busAnimator, "idle", true);
    co_await Wait(0.4f);
    co_await Mark(29.21);
    // The standing pair goes first; the Mary in the bus is switched on 1.7 s later.
    SetActive(mary, false);
    SetActive(lamb, false);
    co_await Wait(1.7f);
    co_await Mark(30.91);
    Ref<SceneObject> maryInBus = bus ? bus->FindChild("Mary") : nullptr;
    SetActive(maryInBus, true);
    co_await Wait(2);
    co_await Mark(32.91);
    // The landscape rolls past the bus.
    SetBool(busAnimator, "idle", false);
    // The bus's mover is not touched here: its animation and the scrolling scenery together give
    // the ride.
    SetSceneMoving(true);
    co_await Wait(7.4f);
    co_await Mark(40.31);
    SetBool(busAnimator, "idle", true);
    SetSceneMoving(false);
    co_await Wait(1);
    co_await Mark(41.31);
    // Out with the children.
    SetActive(maryInBus, false);
    SetActive(mary, true);
    SetActive(lamb, true);
    SetActive(kids, true);
    SetBool(maryAnimator, "idle", true);
    SetBool(lambAnimator, "idle", true);
    co_await Wait(1);
    co_await Mark(42.31);
    // The bus drives off.
    SetBool(busAnimator, "idle", false);
    if (busMove) {
        busMove->newPosition = {25, -0.69f, 0};
        busMove->StartAgain();
    }
    co_await Wait(4);
    co_await Mark(46.31);
    // Only the point changes; this routine leaves loop and reverse as the first trot set them
    // until the song ends.
    if (lambMoveScript) {
        lambMoveScript->newPosition = {4.3f, -2.3f, 0};
        lambMoveScript->StartAgain();
    }
    SetBool(lambAnimator, "idle", false);
    co_await Wait(15);
    co_await Mark(61.31);
    SetBool(lambAnimator, "idle", true);
    co_await Wait(6.2f);
    co_await Mark(67.51);
    if (maryTouchScript) maryTouchScript->lockMaryTouch = true;
    co_await Wait(0.8f);
    co_await Mark(68.31);
    SetOff();
    if (maryTouchScript) maryTouchScript->lockMaryTouch = false;
    co_await Wait(8.7f);
    co_await Mark(77.01);
    ComeToRest();
    if (lambMoveScript) lambMoveScript->newPosition = {6.95f, -2.3f, 0};
    co_await Wait(1.5f);
    co_await Mark(78.51);
    // Sent off 1.5 s after the point was set. The restart after the next rest uses the same point
    // again.
    if (lambMoveScript) lambMoveScript->StartAgain();
    SetPose(lambAnimator, "idle", false, "jump", true);
    co_await Wait(20);
    co_await Mark(98.51);
    SetPose(lambAnimator, "idle", true, "jump", false);
    co_await Wait(3);
    co_await Mark(101.51);
    SetPose(lambAnimator, "idle", false, "jump", true);
    if (lambMoveScript) lambMoveScript->StartAgain();
    co_await Wait(20);
    co_await Mark(121.51);
    SetPose(lambAnimator, "idle", true, "jump", false);
    co_await Wait(6.2f);
    co_await Mark(127.71);
    // The song is over; the scene is the child's.
    if (lambMoveScript) {
        // Ends the lamb's trotting before swiping is enabled, so that it does not keep running to
        // and fro on its own during the child's walks.
        lambMoveScript->isMoving = false;
        lambMoveScript->loop = false;
    }
    LogLine("Song End");
    if (swipe) swipe->enableSwipe = true;
    ShowNextStep();
}

void SceneManagerMary::MoveCharactersonSwipe(bool isRight) {
    isCharacterMoving = true;
    // Both turn only when the direction changes, since a half turn on every swipe would have them
    // facing backwards after a second swipe the same way. The poses below are set on every swipe,
    // turn or not.
    if (isFacingRight != isRight) {
        isFacingRight = isRight;
        if (mary) HalfTurn(mary->GetTransform(), GetTransform().Position(), GetTransform().Up());
        if (lamb) HalfTurn(lamb->GetTransform());
    }
    SetPose(maryAnimator, "idle", false, "jump", true);
    SetPose(lambAnimator, "idle", false, "jump", true);
}

// Sets the poses of ComeToRest but, unlike it, does not stop the scrolling.
void SceneManagerMary::StopCharacters() {
    isCharacterMoving = false;
    SetPose(maryAnimator, "idle", true, "jump", false);
    SetPose(lambAnimator, "idle", true, "jump", false);
}

}  // namespace plimble
