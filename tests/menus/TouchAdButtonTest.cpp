// The menu's ad tile and the menu set-up behind it: a tap opens the press-and-hold popup
// and blocks other taps, a completed hold opens the store page of the app shown (or the
// publisher's search for pictures past the thirteen links) and shows another app.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/MenuLoad.h"
#include "menus/MenuRig.h"
#include "menus/MenuScroll.h"
#include "menus/PressAndHoldPopUp.h"
#include "menus/TouchAdButton.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Settings.h"

namespace plimble {
namespace {

// Drives an ad tile in a test world, either by simulated taps and holds or by calling
// PressComplete directly, then reads the opened addresses, the log, the popup count and the tap
// block. SetUp fills the settings and wires tile, picture and menu script before its single frame,
// in which the menu picks the first app. Fifteen pictures against thirteen links leave numbers 13
// and 14 for the publisher's search.
constexpr int kPictures = 15;

class TouchAdButtonTest : public testing::MenuRig {
protected:
    void SetUp() override {
        MenuRig::SetUp();
        MenuScroll::enableButtonTouch = true;
        Settings& settings = *t->GetServices().settings;
        // Link names count from 1 while adNumber counts from 0, so picture 4 belongs to
        // menuAdLink5.
        for (int link = 1; link <= MenuLoad::kStoreLinkCount; ++link)
            settings.Set("menuAdLink" + std::to_string(link), "market://details?id=com.example.app" + std::to_string(link));
        settings.Set("publisherSearchDeepLinkForm", "market://search?q=pub:");
        settings.Set("publisherName", "ExampleMaker");

        SceneObject& menu = t->CreateObject("Menu");
        menuLoad = &menu.AddComponent<MenuLoad>();
        for (int i = 0; i < kPictures; ++i) {
            auto app = std::make_shared<Sprite>();
            app->name = "app_" + std::to_string(i);
            menuLoad->adImages.push_back(app);
        }
        tile = &t->CreateObject("AdTile");
        tile->GetTransform().SetPosition({-5, -3, 0});
        tile->AddComponent<BoxCollider2D>().size = {2, 2};
        picture = &tile->AddComponent<SpriteRenderer>();
        menuLoad->adImageMenu = picture;
        adButton = &tile->AddComponent<TouchAdButton>();
        adButton->menuScript = menuLoad;
        adButton->parentCanvasPrefab = t->GetServices().assets->Get<Template>("menu_popup");
        GameManager::BlockTaps(true);  // as the loading overlay leaves it
        // The wiring above has to be complete before this frame, since the menu's set-up runs in
        // it: it puts an app on the tile and lifts the tap block raised just before. While
        // blocked, the tile would ignore the taps that follow.
        t.Frame();
    }
    void TearDown() override {
        // The flag is static, so a test that leaves it false would keep later tiles from
        // answering.
        MenuScroll::enableButtonTouch = true;
        MenuRig::TearDown();
    }
    [[nodiscard]] size_t PopUps() { return t.world().FindComponents<PressAndHoldPopUp>(true).size(); }
    [[nodiscard]] bool ShowsPictureOfAdNumber() const {
        return picture->sprite == menuLoad->adImages.at(static_cast<size_t>(menuLoad->adNumber));
    }
    // The space put in front keeps a short number from matching the tail of a longer one: for 3, a
    // line ending in 13 does not count.
    [[nodiscard]] size_t LogLinesEndingIn(const std::string& text) {
        size_t n = 0;
        for (const auto& line : t->GetLog().Lines())
            if (line.ends_with(" " + text)) ++n;
        return n;
    }

    MenuLoad* menuLoad = nullptr;
    SceneObject* tile = nullptr;
    SpriteRenderer* picture = nullptr;
    TouchAdButton* adButton = nullptr;
};

TEST_F(TouchAdButtonTest, ACompletedHoldOpensTheAppShownAndShowsAnother) {
    EXPECT_FALSE(GameManager::TapsBlocked()) << "the menu's set-up gives the taps back";
    EXPECT_TRUE(ShowsPictureOfAdNumber());

    Tap(PixelOf(*tile));
    ASSERT_EQ(PopUps(), 1u);
    EXPECT_TRUE(GameManager::TapsBlocked());
    EXPECT_EQ(t->Find("PopUp/Hold")->GetComponent<PressAndHoldPopUp>()->callingClassType, adButton);
    Tap(PixelOf(*tile));
    EXPECT_EQ(PopUps(), 1u) << "a second tap while the popup is open is ignored";

    // Copied before the hold, because completing it draws a new number for the tile.
    const int shown = menuLoad->adNumber;
    Press(kScreenCentre);
    Keep(kScreenCentre, 2.0);
    Release(kScreenCentre);
    t.Frame();
    // The app is random, so the expected address follows the number: 12 gives app13, and 13
    // already gives the search.
    const std::string expected = shown < MenuLoad::kStoreLinkCount
                                     ? "market://details?id=com.example.app" + std::to_string(shown + 1)
                                     : "market://search?q=pub:ExampleMaker";
    EXPECT_EQ(*opened, std::vector<std::string>{expected});
    EXPECT_EQ(LogLinesEndingIn(std::to_string(shown)), 1u) << "the picture's number is logged";
    EXPECT_EQ(PopUps(), 0u);
    EXPECT_FALSE(GameManager::TapsBlocked());
    EXPECT_TRUE(ShowsPictureOfAdNumber()) << "a new random app on the tile";
}

TEST_F(TouchAdButtonTest, PicturesPastTheThirteenLinksOpenThePublisherSearch) {
    struct Case {
        int adNumber;
        const char* link;
    };
    const Case cases[] = {
        {0, "market://details?id=com.example.app1"},
        {12, "market://details?id=com.example.app13"},
        {13, "market://search?q=pub:ExampleMaker"},
        {14, "market://search?q=pub:ExampleMaker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adNumber);
        // Set afresh for each row, since completing a hold changes the number.
        menuLoad->adNumber = c.adNumber;
        adButton->PressComplete();
        ASSERT_FALSE(opened->empty());
        EXPECT_EQ(opened->back(), c.link);
    }
    EXPECT_EQ(opened->size(), 4u);
}

TEST_F(TouchAdButtonTest, WhileTheRowMovesTheTileOpensNothing) {
    MenuScroll::enableButtonTouch = false;
    Tap(PixelOf(*tile));
    EXPECT_EQ(PopUps(), 0u);
    EXPECT_FALSE(GameManager::TapsBlocked());
}

TEST_F(TouchAdButtonTest, ALinkTheSettingsLackOpensNothing) {
    auto bare = std::make_unique<Settings>();
    // Replacing the settings after the menu's set-up shows that the link is looked up when the
    // hold completes and not remembered from earlier.
    t->GetServices().settings = std::move(bare);
    menuLoad->adNumber = 4;
    adButton->PressComplete();
    EXPECT_TRUE(opened->empty());
    EXPECT_EQ(LogLinesEndingIn("[engine] warning: settings have no menuAdLink5; its address is left empty"), 1u);
}

TEST_F(TouchAdButtonTest, AStoreLinkTheGameDoesNotOpenIsLoggedAndOpensNothing) {
    // The first two have schemes outside the accepted set. The last two begin with https, but one
    // holds a space and the other U+202E, which reverses the direction of the text shown after it.
    const char* const links[] = {"javascript:alert(1)", "file:///data/savedGame.dat", "https://store.example/app id",
                                 "https://store.example/\u202Eexe.gpj"};
    for (const char* link : links) {
        SCOPED_TRACE(link);
        t->GetServices().settings->Set("menuAdLink1", link);
        menuLoad->adNumber = 0;
        adButton->PressComplete();
        EXPECT_TRUE(opened->empty());
        // The log keeps growing over the rows; the count stays at one because each link's text is
        // different.
        EXPECT_EQ(LogLinesEndingIn(std::string("Not opened, not an http, https or market address: ") + link), 1u);
    }
}

}  // namespace
}  // namespace plimble
