#pragma once
// Row, row, row your boat: the boy rows along his path by the scene's own animation while the
// song plays; the story waits for the song's end, rests his oars and hands the scene to the
// child. A swipe turns the boat and its path about points 3 units beside them.

#include "rhymes/RhymeDirector.h"

namespace plimble {

class Animator;

class SceneManagerRow : public RhymeDirector {
public:
    static void Describe(ComponentType::Builder<SceneManagerRow>& type);

    SceneManagerRow() : RhymeDirector(2) {}

    Ref<SceneObject> character;  // the boat with the boy
    Ref<SceneObject> path;       // the boat's path
    Ref<Animator> boyAnimator;   // "idle", and "wait" while he rests the oars

    void NextRhymes() { LoadNextScene(); }

protected:
    void MoveCharactersonSwipe(bool isRight) override;
    void StopCharacters() override;

private:
    Routine DesignStory() override;
};

}  // namespace plimble
