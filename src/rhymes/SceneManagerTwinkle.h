#pragma once
// Twinkle, twinkle, little star: the star travels its path over the night while the song
// plays, by the scene's own animation; the story only waits for the song's end and hands the
// scene to the child. A swipe turns the star and its path about points beside them; the star
// has no walk to start or end.

#include "rhymes/RhymeDirector.h"

namespace plimble {

class SceneManagerTwinkle : public RhymeDirector {
public:
    static void Describe(ComponentType::Builder<SceneManagerTwinkle>& type);

    SceneManagerTwinkle() : RhymeDirector(2) {}

    Ref<SceneObject> character;  // the star
    Ref<SceneObject> path;       // the star's path
    std::shared_ptr<const Template> snowFallPrefab;  // kept for the scene; nothing creates it

    void NextPuzzle() { LoadNextScene(); }

protected:
    void MoveCharactersonSwipe(bool isRight) override;
    void StopCharacters() override { isCharacterMoving = false; }

private:
    Routine DesignStory() override;
};

}  // namespace plimble
