/*
 * Ties each game class to the text name it is registered under, offers a few game values to be
 * read out as JSON, and carries requests to change scene. RegisterAllComponents serves the whole
 * process: its first call fills the global component registry with the engine's types and then the
 * game's, and later calls do nothing. RegisterComponents fills whichever registry it is given. A
 * scene change by index goes through GameManager when there is an instance, while a scene file is
 * handed straight to the world's scene manager.
 */
#include "game/Game.h"

#include "ads/AdInHouse.h"
#include "ads/AdInHouseCanvas.h"
#include "ads/AdmobIntegration.h"
#include "ads/LoadImage.h"
#include "core/FadeIn.h"
#include "core/GameManager.h"
#include "core/MusicFadeOut.h"
#include "core/SceneLoader.h"
#include "games/BalloonGameDefault.h"
#include "games/BalloonTouch.h"
#include "games/Drag.h"
#include "games/Drop.h"
#include "games/HintPath.h"
#include "games/PuzzleGame.h"
#include "games/SceneManagerPuzzle.h"
#include "interactions/AutoStretchSprite.h"
#include "interactions/CloudBurst.h"
#include "interactions/DestroyParticle.h"
#include "interactions/FallingObjectStart.h"
#include "interactions/FallingObjects.h"
#include "interactions/MoveVehicles.h"
#include "interactions/PlaySoundOnAnimation.h"
#include "interactions/RotateObject.h"
#include "interactions/TouchBirds.h"
#include "interactions/TouchBounce.h"
#include "interactions/TouchColorChange.h"
#include "interactions/TouchRotate.h"
#include "interactions/TouchScript.h"
#include "interactions/TouchSound.h"
#include "interactions/TouchVehicles.h"
#include "menus/CloseRequestGate.h"
#include "menus/ExitLockSwitch.h"
#include "menus/MenuLoad.h"
#include "menus/MenuScroll.h"
#include "menus/PressAndHoldPopUp.h"
#include "menus/PressandHold.h"
#include "menus/RateUsStarClick.h"
#include "menus/SceneManagerHome.h"
#include "menus/SoundSwitch.h"
#include "menus/WordsSwitch.h"
#include "menus/TouchAdButton.h"
#include "menus/TouchButton.h"
#include "menus/TouchMenu.h"
#include "motion/FollowPath.h"
#include "motion/MoveObject.h"
#include "motion/MoveScene.h"
#include "motion/MovementPath.h"
#include "motion/Parallax.h"
#include "motion/Swipe.h"
#include "motion/SwipeScroller.h"
#include "platform/content/ComponentType.h"
#include "platform/content/Statics.h"
#include "platform/scene/EngineComponents.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/World.h"
#include "rhymes/MaryTouch.h"
#include "rhymes/SungWords.h"
#include "rhymes/SceneManagerAlphabet.h"
#include "rhymes/SceneManagerFarmerDell.h"
#include "rhymes/SceneManagerMary.h"
#include "rhymes/SceneManagerOldMcDon.h"
#include "rhymes/SceneManagerRow.h"
#include "rhymes/SceneManagerSkipTo.h"
#include "rhymes/SceneManagerTisket.h"
#include "rhymes/SceneManagerTwinkle.h"
#include "rhymes/SceneManagerYankee.h"
#include "platform/content/FieldRegistration.h"

namespace plimble::game {

// The component types go into the registry passed in, but the statics at the end go into the
// process-wide StaticsRegistry whichever registry that is. The once-only guard is in
// RegisterAllComponents, so a direct call here runs the whole list again.
void RegisterComponents(ComponentRegistry& registry) {
    // The class and its quoted name are given separately, so renaming the class leaves the
    // registered name as it was. The compiler checks the class but not the spelling of the text.
    registry.Add<FollowPath>("FollowPath");
    registry.Add<FadeIn>("FadeIn");
    registry.Add<GameManager>("GameManager");
    registry.Add<MoveObject>("MoveObject");
    registry.Add<MoveScene>("MoveScene");
    registry.Add<MusicFadeOut>("MusicFadeOut");
    registry.Add<MovementPath>("MovementPath");
    registry.Add<Parallax>("Parallax");
    registry.Add<SceneLoader>("SceneLoader");
    registry.Add<Swipe>("Swipe");
    registry.Add<SwipeScroller>("SwipeScroller");

    // The home screen, the menus, the parental gate, the rate-us dialog and the settings panel.
    registry.Add<CloseRequestGate>("CloseRequestGate");
    registry.Add<ExitLockSwitch>("ExitLockSwitch");
    registry.Add<MenuLoad>("MenuLoad");
    registry.Add<MenuScroll>("MenuScroll");
    registry.Add<PressAndHoldPopUp>("PressAndHoldPopUp");
    // The small "a" in "and" is part of both the class name and the registered name, unlike
    // PressAndHoldPopUp just above, so a search that minds case finds only one of them.
    registry.Add<PressandHold>("PressandHold");
    registry.Add<RateUsStarClick>("RateUsStarClick");
    registry.Add<SceneManagerHome>("SceneManagerHome");
    registry.Add<SoundSwitch>("SoundSwitch");
    registry.Add<WordsSwitch>("WordsSwitch");
    registry.Add<TouchAdButton>("TouchAdButton");
    registry.Add<TouchButton>("TouchButton");
    registry.Add<TouchMenu>("TouchMenu");

    // The rhyme directors and their characters.
    registry.Add<MaryTouch>("MaryTouch");
    registry.Add<SungWords>("SungWords");
    registry.Add<SceneManagerAlphabet>("SceneManagerAlphabet");
    registry.Add<SceneManagerFarmerDell>("SceneManagerFarmerDell");
    registry.Add<SceneManagerMary>("SceneManagerMary");
    registry.Add<SceneManagerOldMcDon>("SceneManagerOldMcDon");
    registry.Add<SceneManagerRow>("SceneManagerRow");
    registry.Add<SceneManagerSkipTo>("SceneManagerSkipTo");
    registry.Add<SceneManagerTisket>("SceneManagerTisket");
    registry.Add<SceneManagerTwinkle>("SceneManagerTwinkle");
    registry.Add<SceneManagerYankee>("SceneManagerYankee");

    // What answers a child's taps.
    registry.Add<AutoStretchSprite>("AutoStretchSprite");
    registry.Add<CloudBurst>("CloudBurst");
    registry.Add<DestroyParticle>("DestroyParticle");
    registry.Add<FallingObjectStart>("FallingObjectStart");
    registry.Add<FallingObjects>("FallingObjects");
    registry.Add<MoveVehicles>("MoveVehicles");
    registry.Add<PlaySoundOnAnimation>("PlaySoundOnAnimation");
    registry.Add<RotateObject>("RotateObject");
    registry.Add<TouchBirds>("TouchBirds");
    registry.Add<TouchBounce>("TouchBounce");
    registry.Add<TouchColorChange>("TouchColorChange");
    registry.Add<TouchRotate>("TouchRotate");
    registry.Add<TouchScript>("TouchScript");
    registry.Add<TouchSound>("TouchSound");
    registry.Add<TouchVehicles>("TouchVehicles");

    // Advertising.
    registry.Add<AdInHouse>("AdInHouse");
    registry.Add<AdInHouseCanvas>("AdInHouseCanvas");
    registry.Add<AdmobIntegration>("AdmobIntegration");
    registry.Add<LoadImage>("LoadImage");

    // The puzzles and their balloon reward.
    registry.Add<BalloonGameDefault>("BalloonGameDefault");
    // BalloonGameDefault fetches this component from the body of each balloon it makes, to hand it
    // the colour index and the burst template.
    registry.Add<BalloonTouch>("BalloonTouch");
    // Drag's own check turns down an object without a SpriteRenderer or a Collider2D.
    registry.Add<Drag>("Drag");
    registry.Add<Drop>("Drop");
    registry.Add<HintPath>("HintPath");
    registry.Add<PuzzleGame>("PuzzleGame");
    registry.Add<SceneManagerPuzzle>("SceneManagerPuzzle");

    // Each entry is a function that reads its value when it is called, so a reader gets the value
    // of that moment and not the one at registration.
    StaticsRegistry& statics = StaticsRegistry::Global();
    // The level is a scene index, so it is written by the codec for that type; the entries below
    // turn their values into Json directly.
    statics.Add("GameManager.level", [] {
        return FieldCodec<SceneIndex>::Write(GameManager::level);
    });
    statics.Add("GameManager.gameLoadTimes", [] { return Json(GameManager::gameLoadTimes); });
    // The value comes from TapsBlocked(), the same question BalloonTouch asks before it accepts a
    // tap, so what is read here agrees with what the balloons do.
    statics.Add("GameManager.disableClickOnScreen",
                [] { return Json(GameManager::TapsBlocked()); });
    // Without a GameManager the && stops at the null instance and the entry reads false, so it can
    // be read in a bare scene too.
    statics.Add("GameManager.isInHouseAdReady",
                [] { return Json(GameManager::instance && GameManager::instance->isInHouseAdReady); });
    statics.Add("PuzzleGame.stickerCompleteCounter", [] { return Json(PuzzleGame::stickerCompleteCounter); });
    statics.Add("MenuScroll.enableButtonTouch", [] { return Json(MenuScroll::enableButtonTouch); });
}

void RegisterAllComponents() {
    // A function's static is initialised once, on the first call that reaches it, and other
    // threads arriving meanwhile wait for it to finish. If registration throws, the static stays
    // uninitialised and the next call tries again from the start.
    static bool done = [] {
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterComponents(ComponentRegistry::Global());
        return true;
    }();
    (void)done;
}

void GoToScene(World& world, int buildIndex) {
    // The game's own controls change scene through the controller (and its loading overlay);
    // without one, as in a bare test scene, the scene manager loads it directly.
    if (GameManager::instance) {
        // The cast does not check the range, so the caller must pass an index that SceneIndex
        // knows.
        GameManager::instance->LoadLevel(static_cast<SceneIndex>(buildIndex));
        // Leaving here keeps the direct load below from starting a second change to the same
        // scene.
        return;
    }
    world.Scenes().LoadAsync(buildIndex);
}

// A file outside the catalogue has no index to give to LoadLevel, so this goes past GameManager
// even when there is one.
void GoToSceneFile(World& world, const std::string& path) { world.Scenes().LoadFileAsync(path); }

}  // namespace plimble::game
