/*
 * Builds a small puzzle scene as text, loads it into a test world and plays it by script. The
 * constructor sets up services, screen, camera and app controller first, then loads the puzzle
 * objects and runs a frame, so tests start from a running scene. Tests then step game time until a
 * sticker is out and place it, either by calling the shadow's drop handler directly or by feeding
 * touches through the input. Objects are looked up by path, so the names written in the scene text
 * and those in the accessors must agree.
 */
#include "PuzzleRig.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"

namespace plimble::testing {

// One loop writes the three object lists and the two path lists side by side, so index i ties a
// character, its shadow and its sticker together. The sticker is tied to its shadow only through
// the Drop's dragItemRef.
std::string PuzzleSceneText(int n) {
    std::string characters, shadows, stickerList, characterList, shadowList;
    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(i);
        // Character and shadow share this spot. The row steps 1.2 to the right and alternates
        // below and above the middle: i = 0 gives (-1.5, -1.2), i = 3 gives (2.1, 1.2).
        const std::string at = "[" + std::to_string(-1.5 + 1.2 * i) + ", " + (i % 2 ? "1.2" : "-1.2") + ", 0]";
        const std::string sep = i ? ", " : "";
        characterList += sep + "\"Puzzle/Characters/C" + id + "\"";
        shadowList += sep + "\"Puzzle/Shadows/S" + id + "\"";
        characters += sep + R"({ "name": "C)" + id + R"(", "position": )" + at +
                      R"(, "components": [ { "type": "SpriteRenderer", "sprite": "desk_blue" } ] })";
        shadows += sep + R"({ "name": "S)" + id + R"(", "position": )" + at + R"(, "components": [
              { "type": "SpriteRenderer", "sprite": "desk_white" }, { "type": "BoxCollider2D" },
              { "type": "Animator", "controller": "anim_actor" }, { "type": "Drop", "dragItemRef": "Puzzle/Stickers/K)" + id + R"(", "character": "Puzzle/Characters/C)" + id + R"(" } ] })";
        // Heights repeat every three stickers, 3, 0.5 and -2, so sticker 3 has the same place as
        // sticker 0. They don't meet in play, as groups of three come out in turn.
        stickerList += sep + R"({ "name": "K)" + id + R"(", "position": [-7, )" + std::to_string(3 - 2.5 * (i % 3)) +
                       R"(, 0], "scale": [0.8, 0.8, 1], "components": [
              { "type": "SpriteRenderer", "sprite": "desk_red" }, { "type": "BoxCollider2D" }, { "type": "Drag" } ] })";
    }
    return R"({ "objects": [
  { "template": "puzzle_service" },
  { "name": "Puzzle", "components": [ { "type": "PuzzleGame", "characters": [)" + characterList + R"(],
        "shadows": [)" + shadowList + R"(], "restartPanel": "Restart", "nextsceneNo": "PuzzlesRow" } ],
    "children": [
      { "name": "Characters", "children": [)" + characters + R"(] },
      { "name": "Shadows", "children": [)" + shadows + R"(] },
      { "name": "Stickers", "children": [)" + stickerList + R"(] } ] },
  { "name": "Restart", "active": false } ] })";
}

namespace {
std::shared_ptr<const Template> MakeTemplate(const std::string& name, const std::string& text) {
    auto tmpl = std::make_shared<Template>();
    tmpl->name = name;
    tmpl->data = ParseSceneFile(text, name);
    return tmpl;
}
}  // namespace

PuzzleRig::PuzzleRig(int n, int screenWidth, int screenHeight) {
    t->GetServices().dataFolder = std::make_unique<DataFolder>(data_.Path());
    t->GetInput().SetScreenSize(screenWidth, screenHeight);
    SceneObject& camera = t->CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    SceneObject& controller = t->CreateObject("GameManager");
    auto& manager = controller.AddComponent<GameManager>();
    manager.sparkLightParticleBig = MakeTemplate("Spark", R"({ "objects": [ { "name": "Spark" } ] })");
    // Tests look for this effect by the name "Falling" under the puzzle, so the object's name in
    // the text matters.
    manager.fallingObjectPrefabs = {MakeTemplate("Falling", R"({ "objects": [ { "name": "Falling" } ] })")};
    auto& close = controller.AddComponent<SoundSource>();
    close.clip = t->GetServices().assets->Get<AudioClip>("anim_blip");
    manager.closeSound = &close;
    // The camera and the controller get a frame of their own before the puzzle's objects arrive.
    t.Frame();
    LoadSceneObjects(t.world(), *t->GetServices().assets, *ParseSceneFile(PuzzleSceneText(n), "puzzle.json"), nullptr);
    game = t->Find("Puzzle")->GetComponent<PuzzleGame>();
    t.Frame();  // the scene's first frame: the controller puts the stickers away
}

// The index must be below n, since the result of the look-up is dereferenced unchecked. The same
// holds for the two below.
SceneObject& PuzzleRig::Sticker(int i) const { return *t.world().Find("Puzzle/Stickers/K" + std::to_string(i)); }
SceneObject& PuzzleRig::Shadow(int i) const { return *t.world().Find("Puzzle/Shadows/S" + std::to_string(i)); }
SceneObject& PuzzleRig::Character(int i) const { return *t.world().Find("Puzzle/Characters/C" + std::to_string(i)); }

// The limit counts game time. A sticker already out returns at once without running a frame. On a
// timeout the assertion leaves only this function, and the calling test runs on.
void PuzzleRig::WaitForSticker(int i, double limit) {
    const double until = t.Time() + limit;
    while (!Sticker(i).ActiveSelf()) {
        ASSERT_LT(t.Time(), until) << "sticker " << i << " never came out";
        t.Frame();
    }
}

// Neither moves the sticker nor runs a frame, so several calls in a row are placements within one
// frame.
void PuzzleRig::DropOn(int i, int on) {
    PointerEvent event;
    event.dragged = &Sticker(i);
    ShadowDrop(on).OnDrop(event);
}

Vector2 PuzzleRig::ScreenPoint(const SceneObject& object) const {
    const Vector3 p = Camera::Main(t.world())->WorldToScreenPoint(object.GetTransform().Position());
    return {p.x, p.y};
}

// Takes steps + 3 frames: the press, the moves, the lift and one without touches. With six steps
// the third is halfway and the sixth is exactly at the target, so the lift adds no movement.
void PuzzleRig::Finger(Vector2 from, Vector2 to, int steps) {
    Input& input = t->GetInput();
    input.SetTouches({Touch{0, from, TouchPhase::Began}});
    t.Frame();
    for (int s = 1; s <= steps; ++s) {
        input.SetTouches({Touch{0, from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps)), TouchPhase::Moved}});
        t.Frame();
    }
    input.SetTouches({Touch{0, to, TouchPhase::Ended}});
    t.Frame();
    // Clears the lifted touch, which would otherwise remain the input's last given state.
    input.SetTouches({});
    t.Frame();
}

// Both points are taken before the press, so the path doesn't follow a shadow that moves during
// the drag.
void PuzzleRig::DragOnto(int i, int on) { Finger(ScreenPoint(Sticker(i)), ScreenPoint(Shadow(on))); }

// The service may have been destroyed by a test, so it is checked before its source, and the
// source before its clip.
std::string PuzzleRig::ServiceClip() const {
    auto* source = SceneManagerPuzzle::instance ? SceneManagerPuzzle::instance->myAudioSource.Get() : nullptr;
    return source && source->clip ? source->clip->name : "";
}

}  // namespace plimble::testing
