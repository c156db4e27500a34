#pragma once
// The alphabet song: the scene scrolls to the capitals, shows them one by one in time with
// the sung alphabet, scrolls on fast to the small letters and shows those the same way,
// drifts for a while and hands the scene to the child. There is no character: a swipe only
// walks the scenery.

#include <vector>

#include "rhymes/RhymeDirector.h"

namespace plimble {

class SceneManagerAlphabet : public RhymeDirector {
public:
    static void Describe(ComponentType::Builder<SceneManagerAlphabet>& type);

    static constexpr int kLetters = 26;
    static constexpr int kCapitals = 1;  // AnimateAlphabets' types
    static constexpr int kSmall = 2;

    SceneManagerAlphabet() : RhymeDirector(2) {}

    std::shared_ptr<const Template> fallPrefab;  // kept for the scene; nothing creates it
    std::vector<Ref<SceneObject>> alphabetsCaps;   // A to Z: at least 26
    std::vector<Ref<SceneObject>> alphabetsSmall;  // a to z: at least 26

    void NextRhyme() { LoadNextScene(); }
    // Shows letter `index` of the capitals (type 1) or the small letters (type 2); any other
    // type shows nothing. An index past the list shows nothing and logs a line.
    void AnimateAlphabets(int type, int index);

    // The pause after revealing letter k, the same for both passes: the song's rhythm.
    static constexpr float kLetterWaits[kLetters] = {
        0.4f, 0.4f, 0.45f, 0.4f, 0.4f, 0.4f, 0.8f,   // A B C D E F G
        0.4f, 0.4f, 0.4f, 0.5f, 0.3f, 0.25f, 0.25f,  // H I J K L M N
        0.25f, 0.8f, 0.32f, 0.32f, 0.85f, 0.32f,     // O P Q R S T
        0.32f, 0.9f, 0.7f, 0.9f, 0.9f, 8.0f};        // U V W X Y Z

protected:
    // Only the facing flag: nothing turns in this scene.
    void MoveCharactersonSwipe(bool isRight) override { isFacingRight = isRight; }

private:
    Routine DesignStory() override;
};

}  // namespace plimble
