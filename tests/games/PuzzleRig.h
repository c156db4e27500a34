#pragma once
// A puzzle scene of a chosen size on the test fixtures: the puzzle service, a controller with
// n characters, their shadows and their stickers (sticker i belongs to shadow i), a restart
// panel, and an app controller with a spark and a falling-objects effect. Stickers are
// authored at x = -7, so they take the column at the screen's left margin; shadows stand in a
// row right of the centre.

#include <string>

#include "TestWorld.h"
#include "games/Drag.h"
#include "games/Drop.h"
#include "games/PuzzleGame.h"
#include "games/SceneManagerPuzzle.h"
#include "platform/core/SceneObject.h"
#include "testing/ScratchFolder.h"

namespace plimble::testing {

// The scene file's text for n stickers.
std::string PuzzleSceneText(int n);

class PuzzleRig {
public:
    explicit PuzzleRig(int n, int screenWidth = 1280, int screenHeight = 720);
    PuzzleRig(const PuzzleRig&) = delete;
    PuzzleRig& operator=(const PuzzleRig&) = delete;

    PuzzleGame& Game() const { return *game; }
    SceneObject& Sticker(int i) const;
    SceneObject& Shadow(int i) const;
    SceneObject& Character(int i) const;
    Drag& StickerDrag(int i) const { return *Sticker(i).GetComponent<Drag>(); }
    Drop& ShadowDrop(int i) const { return *Shadow(i).GetComponent<Drop>(); }
    SceneObject& RestartPanel() const { return *game->restartPanel; }

    // Runs frames until sticker i is out, or fails the test after `limit` seconds.
    void WaitForSticker(int i, double limit = 10);
    // Sticker i lands on shadow `on` as the engine delivers a drop, without a finger.
    void DropOn(int i, int on);
    // A finger presses at `from`, moves there in `steps` frames and lifts (pixels).
    void Finger(Vector2 from, Vector2 to, int steps = 6);
    // A finger drags sticker i onto the centre of shadow `on`.
    void DragOnto(int i, int on);
    [[nodiscard]] Vector2 ScreenPoint(const SceneObject& object) const;
    // The clip now set on the puzzle service's source, by name, or "" without one.
    [[nodiscard]] std::string ServiceClip() const;

    mutable TestWorld t;  // look-ups from const accessors run through the world
    PuzzleGame* game = nullptr;

private:
    ScratchFolder data_;
};

}  // namespace plimble::testing
