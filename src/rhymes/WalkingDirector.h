#pragma once
// A director whose one character walks with the scene on its controller's "idle" and "walk"
// and turns about its own position: the McDonald and Yankee rhymes. Their stories set the
// character walking (MoveCharacters) and standing (StopCharacters) with the scroller.

#include "rhymes/RhymeDirector.h"

namespace plimble {

class Animator;

class WalkingDirector : public RhymeDirector {
public:
    Ref<SceneObject> character;
    std::shared_ptr<const Template> fallPrefab;  // kept for the scene; nothing creates it

    // "character" and "fallPrefab", for a director's Describe.
    template <class D>
    static void DescribeCharacter(ComponentType::Builder<D>& type);
    // The scene check of the character's controller.
    [[nodiscard]] std::string CharacterProblem() const;

protected:
    explicit WalkingDirector(float defaultTimeMoveAfterSwipe) : RhymeDirector(defaultTimeMoveAfterSwipe) {}

    // Takes the character's controller, then starts as every director does.
    void OnStart() override;
    void MoveCharactersonSwipe(bool isRight) override;
    // Stands the character and stops the scroller.
    void StopCharacters() override;
    // Walks the character and starts the scroller, leaving direction and countdown alone.
    void MoveCharacters();

    Ref<Animator> farmerAnimator;
};

}  // namespace plimble
