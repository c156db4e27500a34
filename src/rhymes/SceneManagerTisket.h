#pragma once
// The tisket rhyme: Mary walks and stands in turn while the world moves past; three times
// the letter timeline plays, and each time the letter fades and is put away. For one stretch
// she turns round and walks the other way, then turns back to where she stood. Afterwards
// the child's walks scroll at the authored speeds, and a swipe either way removes the hint.

#include "rhymes/RhymeDirector.h"

namespace plimble {

class Animator;
class TimelinePlayer;

class SceneManagerTisket : public RhymeDirector {
public:
    static void Describe(ComponentType::Builder<SceneManagerTisket>& type);

    SceneManagerTisket() : RhymeDirector(2) {}

    Ref<SceneObject> character;  // Mary
    Ref<SceneObject> boy;        // kept for the scene; the story leaves him be
    Ref<SceneObject> letter;     // with a SpriteRenderer on itself or a child
    Ref<TimelinePlayer> playableDirector;  // the letter's timeline; plays each time it is enabled

    void NextRhyme() { LoadNextScene(); }
    void MoveLeft() override;

protected:
    void OnStart() override;
    void MoveCharactersonSwipe(bool isRight) override;
    void StopCharacters() override;

private:
    Routine DesignStory() override;
    void MaryStop();
    void MaryWalk();
    // A pose no step uses: walking off without the walk cycle.
    void MaryLetter();
    // The letter's colour: white at `alpha`, found whether the letter is shown or not.
    void LetterHide(float alpha);
    // Timeline off, letter hidden and opaque again for its next play.
    void PutLetterAway();
    void PlayLetter();

    Ref<Animator> maryAnimator;
};

}  // namespace plimble
