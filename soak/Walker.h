#pragma once
// Walks the game from scene to scene through its own controls, as a parent and child would:
// the home screen's menu buttons, the menu tiles (swiping the row until the tile is in view),
// a rhyme's way on once its story has handed over, a puzzle solved sticker by sticker to its
// restart panel (played again now and then), the parental gate held for the ways back, and
// the close control of whatever dialog or popup is up. The next target is the scene visited
// least, or often the scene's own way on; now and then the walk leaves the game from the home
// screen, and the soak launches it again.
//
// One step at a time: Next gives the touches of a step, or nothing while the game is busy
// (a load, a story still playing, a sticker not yet out); the caller asks again once the
// fingers have lifted.

#include <optional>
#include <vector>

#include "TouchScreen.h"
#include "platform/core/Random.h"

namespace plimble {
class World;
enum class GateAction : int;
}

namespace plimble::soak {

enum class WalkStep {
    MenuButton,
    TileTap,
    MenuSwipe,
    NextStep,
    StickerDrag,
    Replay,
    NextPuzzle,
    GateWalk,
    DialogClose,
    PopupHold,
    Quit
};
constexpr size_t kWalkSteps = 11;
const char* NameOf(WalkStep step);

struct WalkAction {
    WalkStep step = WalkStep::MenuButton;
    std::vector<Stroke> strokes;
};

class Walker {
public:
    explicit Walker(uint64_t seed) : random_(seed) {}

    // Picks where to go from `scene`, just reached; `visits` counts each catalogue scene's
    // visits so far.
    void ChooseTarget(World& world, int scene, const std::vector<int>& visits);
    [[nodiscard]] int Target() const { return target_; }
    // The walk means to leave the game from the home screen.
    [[nodiscard]] bool IsQuitting() const { return isQuitting_; }
    // The game was launched again.
    void Relaunched() { isQuitting_ = false; }

    // The next step from where the game is at `now`, or nothing to do in this frame.
    [[nodiscard]] std::optional<WalkAction> Next(World& world, double now);

private:
    std::optional<WalkAction> FromHome(World& world, double now);
    std::optional<WalkAction> FromMenu(World& world, int scene, double now);
    std::optional<WalkAction> FromRhyme(World& world, double now);
    std::optional<WalkAction> FromPuzzle(World& world, double now);
    std::optional<WalkAction> Gate(World& world, GateAction action, WalkStep step, double now);
    std::optional<WalkAction> Tap(WalkStep step, Vector2 at, double now) const;

    Random random_;
    int target_ = 0;
    int replays_ = 0;  // play-throughs of the current puzzle still to be played again
    bool isQuitting_ = false;
};

}  // namespace plimble::soak
