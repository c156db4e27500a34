// The puzzle scenes laid out for a child's fingers on 4:3, 16:9 and 20:9 screens: stickers
// big enough to grab and wholly on the screen clear of the way-back buttons, shadows on the
// screen right of the sticker column and apart from each other, each character over its
// shadow, the background filling the view, and the scene's own puzzle service.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestWorld.h"
#include "games/Drop.h"
#include "games/PuzzleGame.h"
#include "games/SceneManagerPuzzle.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"

namespace plimble {
namespace {

using testing::TestWorld;

constexpr float kMinStickerHeight = 1.2f;  // 12 % of the view's ten units
// 720 reference pixels span ten units, so 72 pixels make one unit: 120 / 72 is about 1.67, and the
// buttons end at about y = 3.33.
constexpr float kButtonsBottom = 5 - 120.0f / 72;  // the way-back buttons' 120 reference pixels of 720

// The shared width and height go negative when the boxes are apart on that axis. Both must be
// positive before they are multiplied, or two boxes apart on both axes would give a positive area.
// Boxes that only touch give 0.
float Overlap(const Bounds& a, const Bounds& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > 0 && h > 0 ? w * h : 0;
}
float Area(const Bounds& b) { return (b.max.x - b.min.x) * (b.max.y - b.min.y); }

// The parameter is a scene's file name without folder or extension.
class PuzzleLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(PuzzleLayout, FitsAChildsFingersOnEveryScreenShape) {
    struct Screen {
        int width, height;
    };
    for (const Screen screen : {Screen{1024, 768}, Screen{1280, 720}, Screen{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        TestWorld t{PLIMBLE_ASSETS_DIR};
        // The screen's shape is set before the scene loads, so whatever places itself on loading
        // or in the first frame already sees it. The bounds below are read after that one frame.
        t->GetInput().SetScreenSize(screen.width, screen.height);
        t->Scenes().LoadFileNow(std::string(PLIMBLE_ASSETS_DIR) + "/scenes/" + GetParam() + ".json");
        t.Frame();
        // The view is ten units high on each screen, so half its width is 5 times the aspect:
        // about 6.67 on 1024x768, 8.89 on 1280x720 and 11.11 on 2400x1080.
        const float halfWidth = 5.0f * static_cast<float>(screen.width) / static_cast<float>(screen.height);
        const auto games = t->FindComponents<PuzzleGame>();
        ASSERT_EQ(games.size(), 1u);
        const PuzzleGame& game = *games.front();
        ASSERT_TRUE(SceneManagerPuzzle::instance) << "the scene brings its puzzle service";
        EXPECT_TRUE(SceneManagerPuzzle::instance->Object().Survives());

        // Starts at the screen's left edge and ends as the right edge of the sticker reaching
        // furthest right. The shadows are held against it, so this loop has to finish before
        // theirs.
        float column = -halfWidth;
        for (const Ref<SceneObject>& sticker : game.Stickers()) {
            ASSERT_TRUE(sticker);
            const Bounds b = sticker->GetComponent<SpriteRenderer>()->WorldBounds();
            EXPECT_GE(b.max.y - b.min.y, kMinStickerHeight) << sticker->Path();
            EXPECT_GE(b.min.x, -halfWidth) << sticker->Path();
            EXPECT_LE(b.max.y, kButtonsBottom) << sticker->Path() << " is under the way-back buttons";
            EXPECT_GE(b.min.y, -5) << sticker->Path();
            column = std::max(column, b.max.x);
        }
        for (size_t i = 0; i < game.shadows.size(); ++i) {
            const SceneObject& shadow = *game.shadows[i];
            // The drop target may sit on a child of the listed shadow. Its collider is what gets
            // measured, as the area that takes a drop, not the picture.
            const Drop* drop = shadow.GetComponentInChildren<Drop>();
            const Bounds b = drop->Object().GetComponent<Collider2D>()->WorldBounds();
            EXPECT_GT(b.min.x, column) << shadow.Path() << " lies under the sticker column";
            EXPECT_LE(b.max.x, halfWidth) << shadow.Path();
            EXPECT_GE(b.min.y, -5) << shadow.Path();
            EXPECT_LE(b.max.y, 5) << shadow.Path();
            const Vector3 at = drop->Object().GetTransform().Position(), home = drop->character->GetTransform().Position();
            EXPECT_NEAR(at.x, home.x, 1e-3) << shadow.Path() << " is not under its character";
            EXPECT_NEAR(at.y, home.y, 1e-3) << shadow.Path() << " is not under its character";
            // Looking only at earlier shadows compares each pair once and no shadow with itself.
            for (size_t j = 0; j < i; ++j) {
                const Bounds other = game.shadows[j]->GetComponentInChildren<Drop>()->Object().GetComponent<Collider2D>()->WorldBounds();
                // The limit is a quarter of the smaller box: a shadow of 1 by 1 beside one of 2 by
                // 2 may share less than 0.25 square units with it.
                EXPECT_LT(Overlap(b, other), 0.25f * std::min(Area(b), Area(other)))
                    << shadow.Path() << " and " << game.shadows[j]->Path() << " overlap: a drop there is a guess";
            }
        }

        // The box starts inside out, so the first sprite sets both corners. With no sprite on the
        // background layer it stays that way and the four checks below fail.
        Bounds background{{1e9f, 1e9f, 0}, {-1e9f, -1e9f, 0}};
        for (const SpriteRenderer* sprite : t->FindComponents<SpriteRenderer>())
            if (sprite->SortingLayerIndex() == SortingLayerIndex("Background")) {
                const Bounds b = sprite->WorldBounds();
                background.Encapsulate(b.min);
                background.Encapsulate(b.max);
            }
        EXPECT_LE(background.min.x, -halfWidth);
        EXPECT_GE(background.max.x, halfWidth);
        EXPECT_LE(background.min.y, -5);
        EXPECT_GE(background.max.y, 5);
    }
}

// The scene's name becomes the test's name, which GoogleTest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Puzzles, PuzzleLayout,
                         ::testing::Values("PuzzlesTwinkle", "PuzzlesSkipToMy", "PuzzlesRow", "PuzzlesTisket", "PuzzlesMary",
                                           "PuzzlesFarmerDell", "PuzzlesMcDonald", "PuzzlesYankee", "PuzzlesABCSong"),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
}  // namespace plimble
