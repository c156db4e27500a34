#pragma once
// The Mary rhyme: Mary and her lamb stand, the lamb trots to and fro, the two skip along
// while the scene scrolls, a bus comes and Mary rides in it past the landscape, gets out with
// the children, the bus drives off, and the lamb trots and jumps until the song ends. Then
// the child walks the scene: Mary turns about the director's own position (the scene puts
// the director where she stands), the lamb about its own.

#include "rhymes/RhymeDirector.h"

namespace plimble {

class Animator;
class MaryTouch;
class MoveObject;

class SceneManagerMary : public RhymeDirector {
public:
    static void Describe(ComponentType::Builder<SceneManagerMary>& type);

    SceneManagerMary() : RhymeDirector(1, "DesignScene") {}

    Ref<SceneObject> mary;
    Ref<SceneObject> lamb;
    Ref<SceneObject> bus;   // inactive at first; its child "Mary" is Mary riding in it
    Ref<SceneObject> kids;  // inactive at first
    Ref<MaryTouch> maryTouchScript;

    void NextRhymes() { LoadNextScene(); }

protected:
    void OnStart() override;
    void MoveCharactersonSwipe(bool isRight) override;
    void StopCharacters() override;

private:
    Routine DesignStory() override;
    // Both skip along while the scene scrolls, as the swipe walking does.
    void SetOff();
    void ComeToRest();

    Ref<Animator> maryAnimator;
    Ref<Animator> lambAnimator;
    Ref<MoveObject> lambMoveScript;
};

}  // namespace plimble
