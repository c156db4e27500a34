#pragma once
// The skip-to rhyme: Mary jumps, sets her bucket down and walks off, and the verses switch
// her between standing, walking and jumping while the world moves past under her; the
// jumping verses scroll at twice the speed. Afterwards the child's walks scroll at three
// times the authored speeds. Mary turns about the point 2 units left of the director, so the
// scene puts the director 2 units to her right.

#include "rhymes/RhymeDirector.h"

namespace plimble {

class Animator;

class SceneManagerSkipTo : public RhymeDirector {
public:
    static void Describe(ComponentType::Builder<SceneManagerSkipTo>& type);

    SceneManagerSkipTo() : RhymeDirector(1.6f) {}

    Ref<SceneObject> character;          // Mary
    Ref<SceneObject> bucket;             // the bucket she sets down; inactive at first
    Ref<SceneObject> bucketInMarysHand;  // the bucket she carries, with a SpriteRenderer

    void NextRhyme() { LoadNextScene(); }

protected:
    void OnStart() override;
    void MoveCharactersonSwipe(bool isRight) override;
    void StopCharacters() override;

private:
    Routine DesignStory() override;
    // Mary's poses; walking is neither "idle" nor "jump".
    void MaryStop();
    void MaryJump();
    void MaryWalk();

    Ref<Animator> maryAnimator;
};

}  // namespace plimble
