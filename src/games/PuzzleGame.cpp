/*
 * A round is driven by one shared count: each Drop raises stickerCompleteCounter, and Step walks
 * nextStickerNumber up to it, starting a routine whenever a group or the whole puzzle is done.
 * OnStart builds the sticker list from the shadows, and both lists are then read by the same
 * index. HideAllCharacters leads into ShowStickers, later groups come from Step, and GameOver ends
 * with the panel. ReStart puts the state back and enters the same chain again.
 */
#include "games/PuzzleGame.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "games/Drag.h"
#include "games/Drop.h"
#include "games/SceneManagerPuzzle.h"
#include "platform/content/FieldCodec.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/core/Transform.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

int PuzzleGame::stickerCompleteCounter = 0;

namespace {
constexpr int kGroupSize = 3;

// The first Drop on the object or below it, among objects active in their own right (the
// check before a scene goes live sees the same objects as the controller's first frame).
Drop* FirstDrop(SceneObject& object) {
    // An inactive object hides its whole branch from the search, so a Drop below it is not found
    // even if its own object is active.
    if (!object.ActiveSelf()) return nullptr;
    if (auto* drop = object.GetComponent<Drop>()) return drop;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (Drop* drop = FirstDrop(*object.Child(i))) return drop;
    return nullptr;
}

// Returns the first problem found as text, or an empty string when every shadow entry is sound.
std::string ListProblem(const PuzzleGame& game) {
    std::vector<const Drag*> seen;
    for (size_t i = 0; i < game.shadows.size(); ++i) {
        const std::string entry = "shadows[" + std::to_string(i) + "]";
        if (!game.shadows[i]) return entry + " names no object";
        const Drop* drop = FirstDrop(*game.shadows[i]);
        if (!drop) return entry + " (" + game.shadows[i]->Path() + ") holds no active Drop for its sticker";
        if (!drop->dragItemRef) return entry + ": its Drop names no sticker in dragItemRef";
        const Drag* sticker = drop->dragItemRef.Get();
        // The round ends when the count equals the number of shadow entries, so each entry needs a
        // sticker of its own.
        if (std::find(seen.begin(), seen.end(), sticker) != seen.end())
            return entry + ": its sticker " + sticker->Object().Path() + " belongs to an earlier shadow too";
        seen.push_back(sticker);
        // HideAllCharacters goes through the characters list alone; a character outside it would
        // stay in view from the start and give the answer away.
        const bool known = std::any_of(game.characters.begin(), game.characters.end(),
                                       [&](const Ref<SceneObject>& c) { return c && c.Get() == drop->character.Get(); });
        if (!known) return entry + ": its Drop's character is not one of characters";
    }
    return "";
}
}  // namespace

void PuzzleGame::Describe(ComponentType::Builder<PuzzleGame>& type) {
    type.Field("characters", &PuzzleGame::characters)
        .Field("shadows", &PuzzleGame::shadows, kRequired)
        .Field("restartPanel", &PuzzleGame::restartPanel, kRequired)
        .Field("nextsceneNo", &PuzzleGame::nextsceneNo, kRequired)
        .Property("gameTimesPlayed", [](const PuzzleGame& p) { return Json(p.gameTimesPlayed); })
        .Property("nextStickerNumber", [](const PuzzleGame& p) { return Json(p.nextStickerNumber); })
        .Operation("ReStart", &PuzzleGame::ReStart)
        .Operation("NextPuzzle", &PuzzleGame::NextPuzzle)
        .Check([](const PuzzleGame& p) { return ListProblem(p); });
}

void PuzzleGame::OnCreate() {
    // ReStart does not pass through here, so playing again asks for no further interstitial.
    if (GameManager::instance) GameManager::instance->ShowInterstitial();
}

void PuzzleGame::OnStart() {
    stickerCompleteCounter = 0;
    stickers.clear();
    for (const Ref<SceneObject>& shadow : shadows) {
        Drop* drop = shadow ? FirstDrop(*shadow) : nullptr;
        Ref<SceneObject> sticker = drop && drop->dragItemRef ? &drop->dragItemRef->Object() : nullptr;
        if (!sticker) LogError("PuzzleGame: a shadow entry has no sticker, so this puzzle cannot be finished", &Object());
        SetActive(sticker, false);
        // An empty entry is pushed too, so that sticker i still belongs to shadow i.
        stickers.push_back(sticker);
    }
    gameTimesPlayed += 1;
    StartRoutine("HideAllCharacters", HideAllCharacters());
}

void PuzzleGame::Step() {
    // Each count is taken in turn: two stickers placed in one frame (two fingers) move the
    // counter by two, and neither the next group nor the end may be missed for it.
    while (nextStickerNumber <= stickerCompleteCounter) {
        const int n = nextStickerNumber;
        // Moved on before any routine starts, so each count is handled once. If the counter jumps
        // from 2 to 4, this loop sees 3, which brings the next group, and then 4, which brings
        // nothing.
        nextStickerNumber = n + 1;
        // The end is tested before the group: with six stickers, count 3 shows the second group
        // and count 6 ends the round instead of asking for a third.
        if (n == static_cast<int>(stickers.size())) StartRoutine("GameOver", GameOver());
        else if (n % kGroupSize == 0) StartRoutine("ShowStickers", ShowStickers());
    }
}

// The waits add up with the list: six characters take 0.5 + 6 * 0.38 = 2.78 seconds before
// ShowStickers is started.
Routine PuzzleGame::HideAllCharacters() {
    co_await Wait(0.5f);
    for (const Ref<SceneObject>& character : characters) {
        SetActive(character, false);
        if (SceneManagerPuzzle::instance) SceneManagerPuzzle::instance->PlayCharacterHideSound();
        co_await Wait(0.38f);
    }
    StartRoutine("ShowStickers", ShowStickers());
}

Routine PuzzleGame::ShowStickers() {
    co_await Wait(0.5f);
    // Read once, so a sticker placed while the group is still appearing does not shift the range.
    // A count of 3 brings out entries 3, 4 and 5.
    const int counter = stickerCompleteCounter;
    for (int i = counter; i < counter + kGroupSize; ++i) {
        // A last group may be short: with seven stickers and a count of 6 only entry 6 appears,
        // and the missing two cost no wait. OnStart makes one sticker entry per shadow, so this
        // bound covers both lists.
        if (i >= static_cast<int>(stickers.size())) continue;
        co_await Wait(0.28f);
        SetActive(shadows[static_cast<size_t>(i)], true);
        SetActive(stickers[static_cast<size_t>(i)], true);
        if (SceneManagerPuzzle::instance) SceneManagerPuzzle::instance->PlayStickerShowSound();
    }
    if (stickerCompleteCounter == 0 && gameTimesPlayed == 1 && SceneManagerPuzzle::instance) ShowHint();
}

// The caller must have checked that SceneManagerPuzzle::instance is set. When the first sticker or
// its Drop cannot be found, the hand is shown with its authored stroke instead.
void PuzzleGame::ShowHint() {
    Drop* drop = shadows.empty() || !shadows.front() ? nullptr : FirstDrop(*shadows.front());
    if (!drop || stickers.empty() || !stickers.front()) {
        SceneManagerPuzzle::instance->ShowHintHand();
        return;
    }
    SceneManagerPuzzle::instance->ShowHintHand(stickers.front()->GetTransform().Position(), drop->GetTransform().Position());
}

// Counted from the start, the balloons come at 0.1 seconds, the falling things at 0.2 and the
// panel at 3.0. Both effects are kept in members so that ReStart can destroy them.
Routine PuzzleGame::GameOver() {
    co_await Wait(0.1f);
    if (SceneManagerPuzzle::instance && SceneManagerPuzzle::instance->balloonPrefab)
        reward = &Instantiate(*SceneManagerPuzzle::instance->balloonPrefab, &Object());
    co_await Wait(0.1f);
    if (GameManager::instance && !GameManager::instance->fallingObjectPrefabs.empty() &&
        GameManager::instance->fallingObjectPrefabs.front())
        falling = &Instantiate(*GameManager::instance->fallingObjectPrefabs.front(), &Object());
    co_await Wait(2.8f);
    SetActive(restartPanel, true);
    GameManager::PlayCloseSound();
}

void PuzzleGame::ReStart() {
    // The last round's balloons and falling things go with it, not over the new round.
    for (Ref<SceneObject>* effect : {&reward, &falling}) {
        if (*effect) GetWorld().Destroy(**effect);
        *effect = nullptr;
    }
    // Every shadow back empty and every sticker away, as the scene begins: taking a sticker
    // puts its shadow away with it.
    for (const Ref<SceneObject>& shadow : shadows) SetActive(shadow, true);
    for (const Ref<SceneObject>& sticker : stickers) SetActive(sticker, false);
    // Both numbers go back together: with the count at 0 and the watch at 1, Step stays idle until
    // the first new placement.
    stickerCompleteCounter = 0;
    nextStickerNumber = 1;
    SetActive(restartPanel, false);
    // From the second round on this is above 1, which keeps ShowStickers from showing the hint
    // again.
    gameTimesPlayed += 1;
    StartRoutine("HideAllCharacters", HideAllCharacters());
}

void PuzzleGame::NextPuzzle() {
    if (GameManager::instance) GameManager::instance->LoadLevel(nextsceneNo);
}

// An empty reference is passed over, so callers need not test optional or unresolved entries.
void PuzzleGame::SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace plimble
