/*
 * Chooses a scene to head for and gives, one at a time, the strokes that lead there. ChooseTarget
 * sets the target on arrival; Next then looks at the World afresh on each call, waits out ads and
 * loads, deals with popups and dialogs, and hands over to the From method of the active scene. No
 * route is stored: each of those methods gives only the step that fits the scene it is in, so a
 * long way, such as from a rhyme to a puzzle, comes out of repeated calls. Points to press come
 * from TouchPoint, and where it finds none the walk waits or tries something else.
 */
#include "Walker.h"

#include <algorithm>

#include "platform/inspect/ScreenRect.h"
#include "Stage.h"
#include "core/SceneIndex.h"
#include "core/SceneLoader.h"
#include "games/Drag.h"
#include "games/Drop.h"
#include "games/PuzzleGame.h"
#include "menus/MenuScroll.h"
#include "menus/PressAndHoldPopUp.h"
#include "menus/PressandHold.h"
#include "menus/TouchButton.h"
#include "menus/TouchMenu.h"
#include "platform/content/FieldRegistration.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/AdSdk.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "rhymes/RhymeDirector.h"

namespace plimble::soak {

namespace {

constexpr int kHome = static_cast<int>(SceneIndex::MainScene);
constexpr int kMenuRhymes = static_cast<int>(SceneIndex::MenuRhymes);
constexpr int kMenuPuzzles = static_cast<int>(SceneIndex::MenuPuzzles);

// The menu that lists `scene`, or the menu itself.
int MenuOf(int scene) { return IsPuzzle(scene) || scene == kMenuPuzzles ? kMenuPuzzles : kMenuRhymes; }

template <class T>
T* First(World& world) {
    std::vector<T*> all = world.FindComponents<T>();
    return all.empty() ? nullptr : all.front();
}

// The control under `root` whose press calls `operation`.
SceneObject* ControlCalling(const SceneObject& root, const char* operation) {
    // One matching binding is enough, whatever else the button calls; bindings with no operation
    // are passed over.
    for (Button* button : root.GetComponentsInChildren<Button>())
        for (const OperationBinding& binding : button->onPress)
            if (binding.operation && binding.operation->name == operation) return &button->Object();
    return nullptr;
}

// The static flag counts as well as the scroll's own state, so with touches switched off the menu
// is taken as moving even if no MenuScroll is found.
bool IsMenuMoving(World& world) {
    const MenuScroll* scroll = First<MenuScroll>(world);
    return (scroll && scroll->isMoving) || !MenuScroll::enableButtonTouch;
}

}  // namespace

const char* NameOf(WalkStep step) {
    switch (step) {
    case WalkStep::MenuButton: return "menu button";
    case WalkStep::TileTap: return "tile";
    case WalkStep::MenuSwipe: return "menu swipe";
    case WalkStep::NextStep: return "rhyme's way on";
    case WalkStep::StickerDrag: return "sticker to shadow";
    case WalkStep::Replay: return "puzzle again";
    case WalkStep::NextPuzzle: return "next puzzle";
    case WalkStep::GateWalk: return "gate walk";
    case WalkStep::DialogClose: return "dialog closed";
    case WalkStep::PopupHold: return "popup held";
    case WalkStep::Quit: return "quit";
    }
    return "?";
}

void Walker::ChooseTarget(World& world, int scene, const std::vector<int>& visits) {
    replays_ = 0;
    // The quitting flag outlives this call and is cleared only by Relaunched, so FromHome keeps
    // asking for the Exit gate until the game has gone.
    if (scene == kHome && random_.Value() < 0.2f) {
        isQuitting_ = true;
        target_ = kHome;
        return;
    }
    if (IsRhyme(scene) && random_.Value() < 0.4f)
        if (const RhymeDirector* director = First<RhymeDirector>(world)) {
            target_ = static_cast<int>(director->nextsceneNo);
            return;
        }
    // A puzzle's own next scene is taken at 0.6, and a quarter of those runs replay first, so with
    // even draws about 15 arrivals in 100 get a replay. With no PuzzleGame in the scene, the
    // choice falls through to the least visited.
    if (IsPuzzle(scene) && random_.Value() < 0.6f)
        if (const PuzzleGame* puzzle = First<PuzzleGame>(world)) {
            target_ = static_cast<int>(puzzle->nextsceneNo);
            replays_ = random_.Value() < 0.25f ? 1 : 0;
            return;
        }
    // The least visited other scene, the first of them by a random draw.
    int fewest = -1;
    std::vector<int> least;
    // A lower count empties the list and starts it again, and an equal one joins it. With visits
    // 3, 1, 1, 2 and scene 1 current, scene 0 is listed first, scene 2 replaces it, and scene 3
    // stays out, so the target is 2.
    for (int i = 0; i < static_cast<int>(visits.size()); ++i) {
        if (i == scene) continue;
        if (fewest < 0 || visits[static_cast<size_t>(i)] < fewest) {
            fewest = visits[static_cast<size_t>(i)];
            least.clear();
        }
        if (visits[static_cast<size_t>(i)] == fewest) least.push_back(i);
    }
    target_ = least.empty() ? kHome : least[static_cast<size_t>(random_.Range(0, static_cast<int>(least.size())))];
}

std::optional<WalkAction> Walker::Tap(WalkStep step, Vector2 at, double now) const {
    return WalkAction{step, {{now, now + kTapSeconds, at, at, false}}};
}

// Several gates may share an action, so the search goes on past those a touch can't reach. The
// finger is held on one spot for a random 2.3 to 2.8 seconds; with no reachable gate there is no
// step.
std::optional<WalkAction> Walker::Gate(World& world, GateAction action, WalkStep step, double now) {
    for (PressandHold* gate : world.FindComponents<PressandHold>())
        if (gate->Action() == action)
            if (std::optional<Vector2> at = TouchPoint(world, gate->Object())) {
                const double seconds = random_.Range(2.3f, 2.8f);
                return WalkAction{step, {{now, now + seconds, *at, *at, false}}};
            }
    return std::nullopt;
}

std::optional<WalkAction> Walker::Next(World& world, double now) {
    if (const AdSdk* ads = world.GetServices().ads.get(); ads && ads->FullScreenAd()) return std::nullopt;
    if (world.Scenes().IsLoading() || First<SceneLoader>(world)) return std::nullopt;
    // Half the time the popup is held; otherwise, or when it can't be touched, control falls
    // through to its Close control below, so that both ways out get played.
    if (PressAndHoldPopUp* popup = First<PressAndHoldPopUp>(world)) {
        if (random_.Value() < 0.5f)
            if (std::optional<Vector2> at = TouchPoint(world, popup->Object()))
                return WalkAction{WalkStep::PopupHold, {{now, now + random_.Range(2.2f, 2.6f), *at, *at, false}}};
    }
    // TouchPoint can be dereferenced unchecked because ReachableClose returns only an object for
    // which it has just given a point, and nothing changes the World in between.
    if (SceneObject* close = ReachableClose(world)) return Tap(WalkStep::DialogClose, *TouchPoint(world, *close), now);

    const int scene = world.Scenes().Active().index;
    if (scene == kHome) return FromHome(world, now);
    if (scene == kMenuRhymes || scene == kMenuPuzzles) return FromMenu(world, scene, now);
    if (IsRhyme(scene)) return FromRhyme(world, now);
    if (IsPuzzle(scene)) return FromPuzzle(world, now);
    return std::nullopt;
}

std::optional<WalkAction> Walker::FromHome(World& world, double now) {
    // Must come before the test for home as the target: quitting sets the target to home too, and
    // that test would leave the walk with nothing to do.
    if (isQuitting_) return Gate(world, GateAction::Exit, WalkStep::Quit, now);
    if (target_ == kHome) return std::nullopt;
    const int menu = MenuOf(target_);
    for (TouchButton* button : world.FindComponents<TouchButton>())
        if (static_cast<int>(button->sceneIndex) == menu)
            if (std::optional<Vector2> at = TouchPoint(world, button->Object()))
                return Tap(WalkStep::MenuButton, *at, now);
    return std::nullopt;
}

std::optional<WalkAction> Walker::FromMenu(World& world, int scene, double now) {
    if (target_ == kHome) return Gate(world, GateAction::Exit, WalkStep::GateWalk, now);
    // A tile's place is only worth reading once the row has come to rest. The gate home above does
    // not depend on the row, so it does not wait.
    if (IsMenuMoving(world)) return std::nullopt;
    if (MenuOf(target_) != scene) {
        for (TouchButton* button : world.FindComponents<TouchButton>())
            if (static_cast<int>(button->sceneIndex) == MenuOf(target_))
                if (std::optional<Vector2> at = TouchPoint(world, button->Object()))
                    return Tap(WalkStep::MenuButton, *at, now);
        return std::nullopt;
    }
    const Input& input = world.GetInput();
    const auto width = static_cast<float>(input.ScreenWidth());
    const auto height = static_cast<float>(input.ScreenHeight());
    for (TouchMenu* tile : world.FindComponents<TouchMenu>()) {
        if (static_cast<int>(tile->sceneIndex) != target_) continue;
        const std::optional<Rect> rect = ScreenRectOf(world, tile->Object());
        if (!rect) return std::nullopt;
        // Taken from the whole rectangle rather than the visible part, so a tile wholly off the
        // screen still tells which side it lies on.
        const float x = rect->Center().x;
        // Tapped once it is nearly all in view.
        if (const std::optional<Rect> shown = VisibleRect(world, tile->Object());
            shown && shown->width >= 0.8f * rect->width)
            if (std::optional<Vector2> at = TouchPoint(world, tile->Object())) return Tap(WalkStep::TileTap, *at, now);
        // Low on the screen, under the row, so that the finger starts on no tile.
        const float y = 0.1f * height;
        // On a screen 1000 wide the finger goes from x 750 to 350 for a tile on the right, or from
        // 250 to 650 for one on the left. One swipe need not be enough: the next call measures the
        // tile again and taps or swipes anew.
        const bool isLeft = x >= 0.5f * width;  // a swipe left brings the tiles on the right into view
        const Vector2 from{isLeft ? 0.75f * width : 0.25f * width, y};
        const Vector2 to{isLeft ? 0.35f * width : 0.65f * width, y};
        return WalkAction{WalkStep::MenuSwipe, {{now, now + 0.15, from, to, false}}};
    }
    return std::nullopt;
}

std::optional<WalkAction> Walker::FromRhyme(World& world, double now) {
    const RhymeDirector* director = First<RhymeDirector>(world);
    if (director && static_cast<int>(director->nextsceneNo) == target_) {
        // The way on shows once the story has handed over; until then the walk watches.
        if (!director->nextPanel || !director->nextPanel->ActiveInHierarchy()) return std::nullopt;
        if (const Button* next = director->nextPanel->GetComponentInChildren<Button>())
            if (std::optional<Vector2> at = TouchPoint(world, next->Object())) return Tap(WalkStep::NextStep, *at, now);
        return std::nullopt;
    }
    // Another rhyme is reached through the rhymes menu, since only the director's next scene has a
    // direct way. For a puzzle, the puzzles menu or home, the Exit gate is held instead.
    const bool isBackToRhymes = target_ == kMenuRhymes || IsRhyme(target_);
    return Gate(world, isBackToRhymes ? GateAction::MenuRhymes : GateAction::Exit, WalkStep::GateWalk, now);
}

std::optional<WalkAction> Walker::FromPuzzle(World& world, double now) {
    PuzzleGame* puzzle = First<PuzzleGame>(world);
    // The puzzle is solved only when its next scene is the target; otherwise the walk leaves
    // through a gate without placing a sticker.
    if (!puzzle || static_cast<int>(puzzle->nextsceneNo) != target_) {
        const bool isBackToPuzzles = target_ == kMenuPuzzles || IsPuzzle(target_);
        return Gate(world, isBackToPuzzles ? GateAction::MenuPuzzles : GateAction::Exit, WalkStep::GateWalk, now);
    }
    if (puzzle->restartPanel && puzzle->restartPanel->ActiveInHierarchy()) {
        const bool isAgain = replays_ > 0;
        if (SceneObject* control = ControlCalling(*puzzle->restartPanel, isAgain ? "ReStart" : "NextPuzzle"))
            if (std::optional<Vector2> at = TouchPoint(world, *control)) {
                // Counted down only when a tap is really given, so a covered control does not use
                // up the replay. Once it reaches 0, the panel's NextPuzzle control is chosen.
                if (isAgain) --replays_;
                return Tap(isAgain ? WalkStep::Replay : WalkStep::NextPuzzle, *at, now);
            }
        return std::nullopt;
    }
    const std::vector<Drop*> shadows = world.FindComponents<Drop>();
    for (const Ref<SceneObject>& sticker : puzzle->Stickers()) {
        if (!sticker || !sticker->ActiveInHierarchy()) continue;
        const Drag* piece = sticker->GetComponent<Drag>();
        // A piece that is moving or already held is passed over, and the next sticker is tried in
        // its place.
        if (!piece || piece->IsMoving() || piece->isDragged) continue;
        // Sticker and shadow are paired by the Drag the shadow refers to, not by their order in
        // either list.
        auto shadow =
            std::find_if(shadows.begin(), shadows.end(), [&](const Drop* d) { return d->dragItemRef.Get() == piece; });
        if (shadow == shadows.end()) continue;
        const std::optional<Vector2> from = TouchPoint(world, *sticker);
        // The finger must be able to pick the sticker up, so its start is hit-tested; the shadow
        // is only where it lets go, so its plain rectangle is enough.
        const std::optional<Rect> to = ScreenRectOf(world, (*shadow)->Object());
        if (from && to)
            return WalkAction{WalkStep::StickerDrag,
                              {{now, now + random_.Range(0.5f, 0.9f), *from, to->Center(), false}}};
    }
    // Reached when no sticker is ready and the restart panel is not up yet; the caller asks again
    // later.
    return std::nullopt;
}

}  // namespace plimble::soak
