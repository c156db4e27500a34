#pragma once
// What the nine rhyme directors share. Before the first frame a director shows the banner and
// launches the scene's story (DesignStory), a fixed timetable of steps that drives the
// scroller and the characters while the song plays, its times stated with Mark. The story
// ends by switching the swipe detector on and showing the way on (ShowNextStep). From then
// on each swipe walks the scene as a SwipeScroller does: a swipe to the left scrolls the
// layers left (the character walks forward, to the right), one to the right scrolls them
// right and turns the character to walk back; the swipe to the right also removes the hint.
// The walk ends when its countdown runs out or the scroller stops itself at an end of the
// scene.
//
// Each director says how its characters turn, walk and stop (MoveCharactersonSwipe,
// StopCharacters) and keeps its own facing flag; everything else is here and in
// SwipeScroller. All of them begin with the character facing right.

#include <memory>
#include <string>

#include "core/SceneIndex.h"
#include "motion/MoveScene.h"
#include "motion/Swipe.h"
#include "motion/SwipeScroller.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace plimble {

class Animator;
struct Template;
class Transform;

class RhymeDirector : public SwipeScroller {
public:
    Ref<SceneObject> nextPanel;  // shown when the story ends; carries the way on
    std::shared_ptr<const Template> showSwipePrefab;  // the swipe hint
    SceneIndex nextsceneNo = SceneIndex::MainScene;   // what the next step loads

    // A swipe to the right: walk back; the hint has done its job.
    void MoveRight() override;

    // Describes the fields every director has, under their common names. A director calls it
    // where its own declaration puts them; `facing` is its facing flag's name.
    template <class D>
    static void DescribeWalking(ComponentType::Builder<D>& type, const char* facing);

protected:
    // `storyName`: the routine name the story runs under, which the engine's lines about it show.
    explicit RhymeDirector(float defaultTimeMoveAfterSwipe, const char* storyName = "DesignStory")
        : SwipeScroller(defaultTimeMoveAfterSwipe), storyName_(storyName) {}

    // The banner, then the story. A director with more to prepare or to start overrides it
    // and calls it in between.
    void OnStart() override;
    // The scene's story.
    virtual Routine DesignStory() = 0;

    // The end of every story: the next panel shows and the swipe hint appears under the
    // director's own object.
    void ShowNextStep();
    // Destroys the swipe hint if it is still there.
    void RemoveHint();
    // The next step, whatever the director calls it: loads `nextsceneNo`.
    void LoadNextScene();
    void SetSceneMoving(bool moving);
    // The app's control sound, with which some stories end.
    static void PlayCloseSound();
    // What every director's scene check refuses: a next step that leads nowhere.
    [[nodiscard]] std::string WalkingProblem() const;

    Ref<SceneObject> swipePrefabObject;  // the hint instance, once the story placed it
    bool isFacingRight = true;           // the character faces right (each director names it)

private:
    const char* storyName_;
};

// A half turn about the object's own up axis through the point `offsetX` beside it: the
// object moves 2 * offsetX along x as it turns.
void TurnBeside(Transform& transform, float offsetX);
// Story helpers that do nothing when their target is gone.
void SetBool(const Ref<Animator>& animator, const char* name, bool value);
// Sets two bool parameters, in this order.
void SetPose(const Ref<Animator>& animator, const char* first, bool firstValue, const char* second, bool secondValue);
void SetActive(const Ref<SceneObject>& object, bool active);

// A scene check: `object` has a component T; the problem names the field otherwise.
template <class T>
std::string Needs(const Ref<SceneObject>& object, const char* field, const char* component);

template <class T>
std::string Needs(const Ref<SceneObject>& object, const char* field, const char* component) {
    if (!object || object->template GetComponent<T>()) return "";
    return std::string(field) + ": the object \"" + object->Name() + "\" has no " + component;
}

}  // namespace plimble
