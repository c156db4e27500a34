#pragma once
// The farmer in the dell: the tractor drives through the scene, and verse by verse it stops
// and the next character leaves the roadside for its seat on the trailer. When the last has
// boarded the tractor stops with everyone aboard, a cheer goes up and the child walks the
// scene: the whole company rides along on the trailer, never left behind off screen.
// A swipe turns the tractor's parent (the tractor with its trailer) about its own position.

#include "rhymes/RhymeDirector.h"

namespace plimble {

class Animator;
class SoundSource;

class SceneManagerFarmerDell : public RhymeDirector {
public:
    static void Describe(ComponentType::Builder<SceneManagerFarmerDell>& type);

    SceneManagerFarmerDell() : RhymeDirector(1) {}

    Ref<SceneObject> tractor;
    // The riders on the trailer, hidden until their verse.
    Ref<SceneObject> trailerDog, trailerCat, trailerMouse, trailerWife, trailerNurse, trailerChild, trailerCow;
    // The same characters at the roadside.
    Ref<SceneObject> dog, cat, mouse, wife, nurse, child, cow;
    Ref<SoundSource> showSound;  // a character boards; everyone is aboard

    void NextPuzzle() { LoadNextScene(); }

protected:
    void OnStart() override;
    void MoveCharactersonSwipe(bool isRight) override;
    void StopCharacters() override;

private:
    Routine DesignStory() override;
    // The tractor halts for a verse.
    void Stop();
    // `standing` leaves the roadside for its seat, `rider`, and the tractor drives on.
    void Board(const Ref<SceneObject>& rider, const Ref<SceneObject>& standing);
    void PlayShowSound();

    Ref<Animator> tractorAnimator;
};

}  // namespace plimble
