/*
 * Plays a timed story in which Mary walks and stands while a letter's timeline runs three times,
 * then hands her to the child's swipes. Each letter goes through the same steps: PlayLetter
 * switches the timeline on, LetterHide(0) makes the letter transparent, and PutLetterAway resets
 * it 3 seconds later. The pose helpers change the world's motion along with her pose. Each Mark
 * repeats the sum of the Waits before it, 16 + 0.8 = 16.8 and so on, so the two must be changed
 * together.
 */
#include "rhymes/SceneManagerTisket.h"

#include "platform/animation/Animator.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "rhymes/RhymeDirectorFields.h"

namespace plimble {

namespace {
constexpr float kTurnBesideOffset = 0.5f;  // Mary turns about a point this far beside her

// The renderer on the letter itself wins over one below it. Describe's check and LetterHide share
// this lookup, so the check tests the very renderer that is coloured later.
SpriteRenderer* LetterRenderer(const SceneObject& letter) {
    if (auto* own = letter.GetComponent<SpriteRenderer>()) return own;
    return letter.GetComponentInChildren<SpriteRenderer>(true);
}
}  // namespace

void SceneManagerTisket::Describe(ComponentType::Builder<SceneManagerTisket>& type) {
    type.Field("character", &SceneManagerTisket::character, kRequired)
        .Field("boy", &SceneManagerTisket::boy)
        .Field("letter", &SceneManagerTisket::letter, kRequired)
        .Field("playableDirector", &SceneManagerTisket::playableDirector, kRequired);
    DescribeWalking(type, "isMaryFacingRight");
    // The return type is spelled out because the lambda returns both std::string and a string
    // literal, which could not be deduced as one type.
    type.Operation("NextRhyme", &SceneManagerTisket::NextRhyme).Check([](const SceneManagerTisket& d) -> std::string {
        if (std::string problem = d.WalkingProblem(); !problem.empty()) return problem;
        if (std::string problem = Needs<Animator>(d.character, "character", "Animator"); !problem.empty()) return problem;
        if (d.letter && !LetterRenderer(*d.letter))
            return "letter: the object \"" + d.letter->Name() + "\" has no SpriteRenderer on it or below it";
        return "";
    });
}

void SceneManagerTisket::OnStart() {
    maryAnimator = character ? character->GetComponent<Animator>() : nullptr;
    RhymeDirector::OnStart();
}

void SceneManagerTisket::MaryStop() {
    SetPose(maryAnimator, "idle", true, "walk", false);
    SetSceneMoving(false);
}

void SceneManagerTisket::MaryWalk() {
    SetPose(maryAnimator, "idle", false, "walk", true);
    SetSceneMoving(true);
}

void SceneManagerTisket::MaryLetter() {
    SetPose(maryAnimator, "idle", false, "walk", false);
    SetSceneMoving(true);
}

void SceneManagerTisket::LetterHide(float alpha) {
    if (!letter) return;
    if (SpriteRenderer* renderer = LetterRenderer(*letter)) renderer->color = {1, 1, 1, alpha};
}

// The timeline plays on being enabled, so PutLetterAway has to switch it off between two plays.
void SceneManagerTisket::PlayLetter() {
    if (playableDirector) playableDirector->SetEnabled(true);
}

// The order matters: the timeline stops first, then the letter is deactivated, and only then made
// opaque, so it does not flash up again. Nothing in this class sets the letter active again.
void SceneManagerTisket::PutLetterAway() {
    if (playableDirector) playableDirector->SetEnabled(false);
    SetActive(letter, false);
    LetterHide(1);
}

Routine SceneManagerTisket::DesignStory() {
    // Set directly, as MaryWalk would also start the world scrolling.
    SetPose(maryAnimator, "idle", false, "walk", true);  // walking on the spot
    co_await Wait(16);
    co_await Mark(16);
    MaryStop();
    co_await Wait(0.8f);
    co_await Mark(16.8);
    PlayLetter();  // the first letter
    co_await Wait(12);
    co_await Mark(28.8);
    LetterHide(0);
    co_await Wait(3);
    co_await Mark(31.8);
    PutLetterAway();
    MaryWalk();
    co_await Wait(15);
    co_await Mark(46.8);
    PlayLetter();  // the second letter
    co_await Wait(0.5f);
    co_await Mark(47.3);
    MaryStop();
    co_await Wait(12);
    co_await Mark(59.3);
    // This time she walks off as the letter vanishes; after the first letter she stands until it
    // is put away.
    LetterHide(0);
    MaryWalk();
    co_await Wait(3);
    co_await Mark(62.3);
    PutLetterAway();
    co_await Wait(27);
    co_await Mark(89.3);
    PlayLetter();  // the third letter
    co_await Wait(1.5f);
    co_await Mark(90.8);
    MaryStop();
    co_await Wait(12);
    co_await Mark(102.8);
    // Mary turns round and the world goes by the other way.
    LetterHide(0);
    // The turn back uses the opposite offset: from x = 0 she turns about 0.5 and lands at 1, then
    // about 1 - 0.5 = 0.5 and is at 0 again. The same sign twice would carry her on to 2.
    // isFacingRight is left alone here, so she must be turned back before swipes are enabled, or
    // the flag would no longer match her.
    if (character) TurnBeside(character->GetTransform(), kTurnBesideOffset);
    if (moveScene) moveScene->moveDirection = 1;
    MaryWalk();
    co_await Wait(3);
    co_await Mark(105.8);
    PutLetterAway();
    co_await Wait(44);
    co_await Mark(149.8);
    // She turns back to where she stood before.
    if (character) TurnBeside(character->GetTransform(), -kTurnBesideOffset);
    if (moveScene) moveScene->moveDirection = -1;
    MaryStop();
    co_await Wait(5);
    co_await Mark(154.8);
    // The song is over; the scene is the child's.
    LogLine("enable swipe");
    if (swipe) swipe->enableSwipe = true;
    ShowNextStep();
}

void SceneManagerTisket::MoveLeft() {
    RemoveHint();
    RhymeDirector::MoveLeft();
}

void SceneManagerTisket::MoveCharactersonSwipe(bool isRight) {
    isCharacterMoving = true;
    // Without this test a second swipe the same way would turn her round again. The sign of the
    // offset follows the direction, so a left turn and a right turn cancel out.
    if (isFacingRight != isRight) {
        isFacingRight = isRight;
        if (character) TurnBeside(character->GetTransform(), isRight ? -kTurnBesideOffset : kTurnBesideOffset);
    }
    SetPose(maryAnimator, "idle", false, "walk", true);
}

void SceneManagerTisket::StopCharacters() {
    isCharacterMoving = false;
    SetPose(maryAnimator, "idle", true, "walk", false);
}

}  // namespace plimble
