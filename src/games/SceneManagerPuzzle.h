#pragma once
// The one shared service of the puzzle scenes: the five puzzle sounds on one source, the hint
// hand, and the balloon reward's template. Every puzzle scene carries one on a root object of
// its own, since any puzzle scene can be the first visited. The first made becomes `instance`
// and survives scene changes until the home screen destroys it; the copies of later puzzle
// scenes remove their whole hierarchy at once. So every puzzle scene plays the clips of the
// first puzzle scene visited since the home screen last started.
//
// Each service that becomes the instance registers a scene-change handler for good: it
// removes the hint hand (a child of the surviving service, which would outlive its scene)
// and hides the banner, on every later change of scene, even after its service is gone.

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace plimble {

struct Template;

class SceneObject;

class SceneManagerPuzzle : public Component {
public:
    static void Describe(ComponentType::Builder<SceneManagerPuzzle>& type);

    std::shared_ptr<const AudioClip> characterHideSound;
    std::shared_ptr<const AudioClip> stickerShowSound;
    std::shared_ptr<const AudioClip> stickerSelectSound;
    std::shared_ptr<const AudioClip> dropCorrectSound;
    std::shared_ptr<const AudioClip> dropWrongSound;
    Ref<SoundSource> myAudioSource;  // every clip plays here, each cutting off the one before
    std::shared_ptr<const Template> hintPrefab;
    std::shared_ptr<const Template> balloonPrefab;  // the reward a finished puzzle creates

    // The surviving service; empty before the first puzzle scene and once the home screen
    // has destroyed it.
    static Ref<SceneManagerPuzzle> instance;

    void DestroyOnHomeScreen();
    void ShowHintHand();
    // The hand, its stroke from `from` to `to` (world points).
    void ShowHintHand(Vector3 from, Vector3 to);
    void DestroyHintPrefab();
    void PlayCharacterHideSound() { PlayClip(characterHideSound); }
    void PlayStickerShowSound() { PlayClip(stickerShowSound); }
    void PlayStickerSelectSound() { PlayClip(stickerSelectSound); }
    void PlayDropCorrectSound() { PlayClip(dropCorrectSound); }
    void PlayDropWrongSound() { PlayClip(dropWrongSound); }

    [[nodiscard]] const Ref<SceneObject>& HintHand() const { return hintPrefabObject; }

protected:
    void OnCreate() override;

private:
    void PlayClip(const std::shared_ptr<const AudioClip>& clip);

    Ref<SceneObject> hintPrefabObject;
};

}  // namespace plimble
