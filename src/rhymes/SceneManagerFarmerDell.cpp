/*
 * Runs the song as one timed coroutine that alternates Stop and Board, then hands the scene to
 * swipes. Stop and Board are opposites: both set the scrolling and the tractor's "idle" flag
 * together, so the picture and the animation agree. After the story has enabled swiping,
 * MoveCharactersonSwipe and StopCharacters drive the same animator, which OnStart looked up.
 */
#include "rhymes/SceneManagerFarmerDell.h"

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
    // The first problem found is the one reported, so later tests run only while the text is still
    // empty. The parent is required because a swipe turns the tractor's parent, not the tractor.
    type.Operation("NextPuzzle", &D::NextPuzzle).Check([](const D& d) {
        std::string problem = d.WalkingProblem();
        if (problem.empty()) problem = Needs<Animator>(d.tractor, "tractor", "Animator");
        if (problem.empty() && d.tractor && !d.tractor->Parent())
            problem = "tractor: the object \"" + d.tractor->Name() + "\" needs a parent to turn with its trailer";
        return problem;
    });
}

void SceneManagerFarmerDell::OnStart() {
    // Looked up ahead of the base start, so that it is already set for anything the base sets
    // going.
    tractorAnimator = tractor ? tractor->GetComponent<Animator>() : nullptr;
    RhymeDirector::OnStart();
}

void SceneManagerFarmerDell::Stop() {
    SetSceneMoving(false);
    SetBool(tractorAnimator, "idle", true);
}

// Rider and standing figure are swapped in one call, so the character is not seen in both places.
// It also undoes the preceding Stop: scrolling on, "idle" off.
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

// Each Mark takes the sum of the waits so far: 2, then 2 + 16 = 18, then 18 + 2 = 20, up to 110.
// Changing one Wait therefore means shifting every later Mark by the same amount.
Routine SceneManagerFarmerDell::DesignStory() {
    co_await Wait(2);
    co_await Mark(2);
    SetSceneMoving(true);  // off, as the tractor's controller starts
    co_await Wait(16);
    co_await Mark(18);
    Stop();
    co_await Wait(2);
    co_await Mark(20);
    Board(trailerWife, wife);  // the farmer takes a wife
    co_await Wait(10);
    co_await Mark(30);
    Stop();
    co_await Wait(2);
    co_await Mark(32);
    Board(trailerChild, child);
    co_await Wait(7);
    co_await Mark(39);
    Stop();
    co_await Wait(3.5f);
    co_await Mark(42.5);
    Board(trailerNurse, nurse);
    co_await Wait(7.5f);
    co_await Mark(50);
    Stop();
    co_await Wait(4);
    co_await Mark(54);
    Board(trailerCow, cow);
    co_await Wait(6);
    co_await Mark(60);
    Stop();
    co_await Wait(4);
    co_await Mark(64);
    Board(trailerDog, dog);
    co_await Wait(6);
    co_await Mark(70);
    Stop();
    co_await Wait(4);
    co_await Mark(74);
    Board(trailerCat, cat);
    co_await Wait(6);
    co_await Mark(80);
    Stop();
    co_await Wait(5);
    co_await Mark(85);
    Board(trailerMouse, mouse);
    co_await Wait(22);
    co_await Mark(107);
    // The last verse; here the tractor is told before the scroller stops.
    LogLine("100 Sec - scene stop");
    SetBool(tractorAnimator, "idle", true);
    SetSceneMoving(false);
    co_await Wait(3);
    co_await Mark(110);
    // Everyone aboard; the scene is the child's, and its walks take the company along.
    if (swipe) swipe->enableSwipe = true;
    PlayShowSound();
    ShowNextStep();
    PlayCloseSound();
}

void SceneManagerFarmerDell::MoveCharactersonSwipe(bool isRight) {
    isCharacterMoving = true;
    // The turn is made only when the direction changes. With isFacingRight true, a swipe right
    // leaves the tractor as it is and a swipe left turns it once; turning on every swipe would
    // leave it facing backwards on the second one.
    if (isFacingRight != isRight) {
        isFacingRight = isRight;
        // The tractor turns with everything it pulls.
        if (tractor && tractor->Parent()) HalfTurn(tractor->Parent()->GetTransform());
    }
    SetBool(tractorAnimator, "idle", false);
}

void SceneManagerFarmerDell::StopCharacters() {
    // Does what Stop does and also clears the flag that MoveCharactersonSwipe set.
    isCharacterMoving = false;
    SetBool(tractorAnimator, "idle", true);
    SetSceneMoving(false);
}

}  // namespace plimble
