#pragma once
// Runs one puzzle scene. The scene opens on the full picture; each play-through hides the
// characters one by one, brings out the stickers with their shadows three at a time (the next
// three after every third placement), and when the last is placed ends with balloons, falling
// stars and the restart panel, from which the child plays again or goes on.
//
// Shadow entry i holds, on itself or below, the Drop of sticker i; its `character` is one of
// `characters`, so a finished picture is whole and a replay hides it again (and takes the last
// round's balloons away), its shadows back empty under it as at the start. The hint hand,
// from the first sticker to its shadow, is shown once per visit: after the first group of the
// first play-through, unless a sticker was placed meanwhile.

#include <vector>

#include "core/SceneIndex.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace plimble {

class SceneObject;

class PuzzleGame : public Component {
public:
    static void Describe(ComponentType::Builder<PuzzleGame>& type);

    std::vector<Ref<SceneObject>> characters;
    std::vector<Ref<SceneObject>> shadows;
    Ref<SceneObject> restartPanel;
    SceneIndex nextsceneNo = SceneIndex::MainScene;

    // Stickers placed in the current play-through, counted by the shadows; one counter for
    // the app, set to 0 by each puzzle as it starts.
    static int stickerCompleteCounter;

    void ReStart();
    void NextPuzzle();

    [[nodiscard]] const std::vector<Ref<SceneObject>>& Stickers() const { return stickers; }
    [[nodiscard]] int GameTimesPlayed() const { return gameTimesPlayed; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void Step() override;

private:
    Routine HideAllCharacters();
    Routine ShowStickers();
    Routine GameOver();
    void SetActive(const Ref<SceneObject>& object, bool active);
    void ShowHint();

    std::vector<Ref<SceneObject>> stickers;  // sticker i belongs to shadow entry i
    int gameTimesPlayed = 0;
    int nextStickerNumber = 1;  // the placement count watched for next
    Ref<SceneObject> reward;    // the balloons of the last finish
    Ref<SceneObject> falling;   // and its falling things
};

}  // namespace plimble
