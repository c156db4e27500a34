// The ambient effects: the falling-objects stream and its trigger, sounds played by number
// from an animation, the self-removing effect and the sprite stretched over the view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "interactions/AutoStretchSprite.h"
#include "interactions/DestroyParticle.h"
#include "interactions/FallingObjectStart.h"
#include "interactions/FallingObjects.h"
#include "interactions/PlaySoundOnAnimation.h"
#include "motion/MoveObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Builds small templates, clips and objects in code, sets the component's fields before its first
// frame, then steps a TestWorld and looks at what the component has made, played or moved. Time
// passes only through Frame and RunUntil, at 60 frames a second, so moments can be checked to
// within a frame. A call made between two steps shows its immediate effect, before any frame has
// run.
std::shared_ptr<const Template> MakeTemplate(const std::string& name, const std::string& text) {
    auto tmpl = std::make_shared<Template>();
    tmpl->name = name;
    tmpl->data = ParseSceneFile(text, name);
    return tmpl;
}

// A falling object as the game's own is built: the mover on the root, the picture on a child.
std::shared_ptr<const Template> FallingLeaf() {
    // The picture's own sprite and its "Default" layer differ from what the stream is told to use,
    // so a test can see which of them were replaced.
    return MakeTemplate("Leaf", R"({ "objects": [
        { "name": "Leaf", "components": [ { "type": "MoveObject", "isMoving": true } ],
          "children": [ { "name": "Picture", "components": [
              { "type": "SpriteRenderer", "sprite": "desk_white", "sortingLayerName": "Default" } ] } ] } ] })");
}

// A stream with the settings both tests share. Each test adds its own pictures, layer or stop time
// before the first frame.
struct Spawner {
    explicit Spawner(TestWorld& t) {
        falling = &t->CreateObject("Shower").AddComponent<FallingObjects>();
        falling->objectPrefab = FallingLeaf();
        falling->startPositionY = 6;
        falling->endPositionY = -6;
        falling->maxLeft = -4;
        falling->maxRight = 4;
        falling->delaySpeed = 0.4f;
    }
    // The objects made become children of the stream and stay there after landing, so the child
    // count is the number made so far.
    [[nodiscard]] size_t Count() const { return falling->Object().ChildCount(); }
    FallingObjects* falling = nullptr;
};

TEST(FallingObjects, StartsByItselfDropsOneEveryDelayAndStopsAfterItsTime) {
    TestWorld t;
    Spawner shower(t);
    auto red = t->GetServices().assets->Get<Sprite>("desk_red");
    auto blue = t->GetServices().assets->Get<Sprite>("desk_blue");
    shower.falling->allSprites = {red, blue};
    // The other test leaves this unset, and there nothing falls until LetStart.
    shower.falling->selfStopTime = 3;

    std::vector<double> madeAt;
    // Runs well past the stop, so that later objects would be noticed and the first has time to
    // fall from 6 to -6.
    while (t.Time() < 6) {
        t.Frame();
        while (madeAt.size() < shower.Count()) madeAt.push_back(t.Time());
        if (t.Time() > 3.05 && t.Time() < 3.25) {
            EXPECT_FALSE(shower.falling->IsFalling());
        }
    }
    ASSERT_EQ(madeAt.size(), 8u) << "at 0, 0.4, ... 2.8 s; the step at 3.2 s sees the stop";
    // Each time is compared with its multiple of 0.4 s, not with the one before, so a lag that
    // grew from step to step would fail: the eighth is still due within a frame of 2.8 s.
    for (size_t i = 0; i < madeAt.size(); ++i) EXPECT_NEAR(madeAt[i], 0.4 * static_cast<double>(i), 1.0 / 60 + 1e-6);

    for (size_t i = 0; i < shower.Count(); ++i) {
        SceneObject& leaf = *shower.falling->Object().Child(i);
        // The picture sits on a child, the mover on the root.
        auto& drawing = *leaf.GetComponentInChildren<SpriteRenderer>();
        EXPECT_EQ(drawing.sortingLayerName, "UI") << "an empty layer name means UI, for the first object too";
        EXPECT_EQ(drawing.sortingOrder, 25);
        EXPECT_TRUE(drawing.sprite == red || drawing.sprite == blue);
        auto& mover = *leaf.GetComponent<MoveObject>();
        EXPECT_EQ(mover.newPosition.y, -6);
        // The column and the speed vary from object to object, so only their bounds can be
        // checked; the height to fall to is exact.
        EXPECT_GE(mover.newPosition.x, -4);
        EXPECT_LE(mover.newPosition.x, 4);
        EXPECT_GE(mover.speed, 2);
        EXPECT_LE(mover.speed, 4.5f);
    }
    SceneObject& first = *shower.falling->Object().Child(0);
    EXPECT_NEAR(first.GetTransform().Position().y, -6, 1e-4) << "objects already made go on falling";
}

TEST(FallingObjects, WaitsForLetStartAndWithoutPicturesKeepsTheTemplatesOwn) {
    TestWorld t;
    Spawner shower(t);
    // With both bounds at 1.5 there is one possible column, which lets the checks below compare
    // exactly.
    shower.falling->maxLeft = shower.falling->maxRight = 1.5f;
    shower.falling->layerName = "Foreground";
    t.RunUntil(1);
    EXPECT_EQ(shower.Count(), 0u);

    shower.falling->LetStart();
    // No frame has run since LetStart, so the object was made within the call.
    EXPECT_EQ(shower.Count(), 1u) << "the first object comes at once";
    t.RunUntil(1.5);
    // The stop falls between two steps: the object of 1.4 s is there, and the wait that ends at
    // 1.8 s makes no more.
    shower.falling->StopFalling();
    t.RunUntil(3);
    ASSERT_EQ(shower.Count(), 2u) << "at 1 and 1.4 s; the step at 1.8 s sees the stop";

    SceneObject& leaf = *shower.falling->Object().Child(0);
    auto& drawing = *leaf.GetComponentInChildren<SpriteRenderer>();
    // The list of pictures is empty, so the template's sprite stays, yet the layer is still
    // replaced.
    EXPECT_EQ(drawing.sprite->name, "desk_white");
    EXPECT_EQ(drawing.sortingLayerName, "Foreground");
    EXPECT_EQ(leaf.GetComponent<MoveObject>()->newPosition.x, 1.5f) << "equal bounds fall straight down";
    EXPECT_EQ(leaf.GetTransform().Position().x, 1.5f);
}

TEST(FallingObjectStart, MakesOneEffectBesideItselfPerPause) {
    TestWorld t;
    SceneObject& stage = t->CreateObject("Stage");
    // Moving the parent to x = 10 tells local from world placement: the template's x of 0 must end
    // up at 10.
    stage.GetTransform().SetPosition({10, 0, 0});
    auto& trigger = t->CreateObject("Trigger", &stage).AddComponent<FallingObjectStart>();
    trigger.fallingObjectPrefabs = MakeTemplate("Effect", R"({ "objects": [ { "name": "Effect", "position": [0, 2, 0] } ] })");
    t.Frame();

    trigger.StartFalling();
    t.RunUntil(2);
    // This call and the one at 4.9 s are ignored and must not start the pause afresh. The call at
    // 5.1 s works because the pause counts from the first one; counted from 2 s, it would still be
    // running.
    trigger.StartFalling();
    t.RunUntil(4.9);
    trigger.StartFalling();
    ASSERT_EQ(stage.ChildCount(), 2u) << "the trigger and one effect";
    SceneObject& effect = *stage.Child(1);
    EXPECT_EQ(effect.Name(), "Effect");
    EXPECT_EQ(effect.GetTransform().Position().x, 10) << "the template's local placement under the trigger's parent";
    EXPECT_EQ(effect.GetTransform().Position().y, 2);

    t.RunUntil(5.1);
    trigger.StartFalling();
    EXPECT_EQ(stage.ChildCount(), 3u) << "the pause is over";
}

// Only the length is set; that is what decides when a source stops playing.
std::shared_ptr<const AudioClip> Clip(float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->length = seconds;
    return clip;
}

TEST(PlaySoundOnAnimation, WithoutAuthoredSoundsPlaysTheObjectsOwnSourcesByNumber) {
    TestWorld t;
    SceneObject& singer = t->CreateObject("Singer");
    auto& first = singer.AddComponent<SoundSource>();
    auto& second = singer.AddComponent<SoundSource>();
    first.clip = second.clip = Clip(1);
    auto& player = singer.AddComponent<PlaySoundOnAnimation>();
    t.Frame();
    // The first frame filled the empty list with the object's two sources, in the order they were
    // added.
    ASSERT_EQ(player.allSounds.size(), 2u);

    player.StartSound(1);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    t.RunUntil(1.5);
    EXPECT_FALSE(second.IsPlaying()) << "once";

    // Numbers start at 0, so with two sounds 2 is just past the end. Both sources are silent by
    // now, so any playing would come from these calls.
    player.StartSound(2);
    player.StartSound(-1);
    EXPECT_FALSE(first.IsPlaying() || second.IsPlaying()) << "a number past the list plays nothing";
}

TEST(PlaySoundOnAnimation, RepeatsASoundWithItsPauseAfterEachPlay) {
    TestWorld t;
    SceneObject& singer = t->CreateObject("Singer");
    auto& source = singer.AddComponent<SoundSource>();
    source.clip = Clip(2);
    auto& player = singer.AddComponent<PlaySoundOnAnimation>();
    Sound sound(source);
    sound.playCount = 3;
    sound.pauseTime = 0.5f;
    // A list filled before the first frame is kept, so the repeat settings stay in force.
    player.allSounds = {sound};
    t.Frame();

    player.StartSound(0);
    std::vector<double> startedAt{t.Time()};
    // The first start is noted by hand above, so the sound counts as already playing; otherwise
    // the next frame would note it twice.
    bool wasPlaying = true;
    // The starts are due 0, 2.5 and 5 s after the first. Going on to 10 s would also catch a
    // fourth, at 7.5 s.
    while (t.Time() < 10) {
        t.Frame();
        // A start is a change from silent to playing, which the pause of 0.5 s makes visible
        // between plays.
        if (source.IsPlaying() && !wasPlaying) startedAt.push_back(t.Time());
        wasPlaying = source.IsPlaying();
    }
    ASSERT_EQ(startedAt.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(startedAt[i] - startedAt[0], 2.5 * static_cast<double>(i), 1e-6);
}

TEST(DestroyParticle, RemovesItsObjectItsTimeAfterTheFirstFrame) {
    TestWorld t;
    // The object is made at 1 s, so its 0.5 s must end near 1.5 s. Counted from the world's start,
    // they would be over before the check at 1.45 s.
    t.RunUntil(1);
    SceneObject& spark = t->CreateObject("Spark");
    spark.AddComponent<DestroyParticle>().destroyTime = 0.5f;
    // The reference turns false once the object is gone, when `spark` itself may no longer be
    // used.
    Ref<SceneObject> alive(spark);
    t.RunUntil(1.45);
    EXPECT_TRUE(alive);
    t.RunUntil(1.55);
    EXPECT_FALSE(alive);
}

TEST(AutoStretchSprite, FillsTheViewAlongTheChosenAxes) {
    struct Case {
        bool height, width;
        Vector3 scale, position;
    };
    // The view is 10 units high and 10 * 1920 / 1080 = 17.78 wide, and the sprite is 4 by 2 units
    // at 100 pixels a unit: 17.78 / 4 = 4.444 and 10 / 2 = 5. A stretched axis is also centred at
    // 0, and stretching either one resets the z scale to 1 and the z position to 0. With neither
    // chosen, everything stays as authored.
    const Case cases[] = {
        {true, true, {4.4444447f, 5, 1}, {0, 0, 0}},
        {true, false, {0.5f, 5, 1}, {3, 0, 0}},
        {false, true, {4.4444447f, 0.25f, 1}, {0, 2, 0}},
        {false, false, {0.5f, 0.25f, 2}, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        TestWorld t;
        t->GetInput().SetScreenSize(1920, 1080);
        SceneObject& camera = t->CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>().orthographicSize = 5;
        SceneObject& backdrop = t->CreateObject("Backdrop", &t->CreateObject("Parent"));
        // None of the authored values equals its stretched counterpart, so a kept value can't pass
        // for a replaced one.
        backdrop.GetTransform().SetLocalPosition({3, 2, 1});
        backdrop.GetTransform().SetLocalScale({0.5f, 0.25f, 2});
        auto sprite = std::make_shared<Sprite>();
        sprite->widthPixels = 400;
        sprite->heightPixels = 200;
        backdrop.AddComponent<SpriteRenderer>().sprite = sprite;
        auto& stretch = backdrop.AddComponent<AutoStretchSprite>();
        stretch.stretchHeight = c.height;
        stretch.stretchWidth = c.width;
        t.Frame();
        SCOPED_TRACE(::testing::Message() << "height " << c.height << ", width " << c.width);
        Vector3 scale = backdrop.GetTransform().LocalScale();
        Vector3 position = backdrop.GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(scale.x, c.scale.x);
        EXPECT_FLOAT_EQ(scale.y, c.scale.y);
        EXPECT_FLOAT_EQ(scale.z, c.scale.z);
        EXPECT_FLOAT_EQ(position.x, c.position.x);
        EXPECT_FLOAT_EQ(position.y, c.position.y);
        EXPECT_FLOAT_EQ(position.z, c.position.z);
    }
}

}  // namespace
}  // namespace plimble
