#pragma once
// Old McDonald walks his farm and stands by each animal in turn while the farm goes by; all
// along, now and then, a bird crosses the sky. The birds keep flying after the song, until
// the scene is left.

#include <vector>

#include "rhymes/WalkingDirector.h"

namespace plimble {

class SceneManagerOldMcDon : public WalkingDirector {
public:
    static void Describe(ComponentType::Builder<SceneManagerOldMcDon>& type);

    SceneManagerOldMcDon() : WalkingDirector(2) {}

    float waitTimeBirds = 0;             // seconds between two birds sent; read before each wait
    std::vector<Ref<SceneObject>> birds;  // each with a TouchBirds; at least one

    void NextPuzzle() { LoadNextScene(); }

protected:
    void OnStart() override;

private:
    Routine DesignStory() override;
    // Sends a bird picked at random every `waitTimeBirds` seconds, unless it is still flying.
    Routine MoveBirds();
};

}  // namespace plimble
