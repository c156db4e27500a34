#pragma once
// Yankee Doodle rides to town: he walks and stands in turn while the town goes by, and then
// the child walks the scene at three times the authored speeds.

#include "rhymes/WalkingDirector.h"

namespace plimble {

class SceneManagerYankee : public WalkingDirector {
public:
    static void Describe(ComponentType::Builder<SceneManagerYankee>& type);

    SceneManagerYankee() : WalkingDirector(2) {}

    void NextPuzzle() { LoadNextScene(); }

protected:

private:
    Routine DesignStory() override;
};

}  // namespace plimble
