// The menu scroller on a row of nine tiles: how far and how fast a swipe carries the row,
// the elastic bounce at both ends, the button switch that is false while the row moves and
// comes back when the menu scene is left, and limits taken from the row's own width.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "menus/MenuScroll.h"
#include "platform/content/FieldRegistration.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"

namespace plimble {
namespace {

using testing::TestWorld;

constexpr Vector2 kSwipeStart{800, 360};  // pixels

class MenuScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        MenuScroll::enableButtonTouch = true;
        Load();
    }
    void Load() {
        t->Scenes().LoadFileNow(PLIMBLE_TEST_FIXTURES "/assets/scenes/menu_row.json");
        scroll = t->Find("Scroller")->GetComponent<MenuScroll>();
        row = t->Find("Row");
        t.Frame();
    }
    // A one-finger horizontal drag of `pixels` (negative: to the left), one frame a step.
    void Swipe(float pixels) {
        Finger(TouchPhase::Began, kSwipeStart);
        Finger(TouchPhase::Moved, kSwipeStart + Vector2{pixels, 0});
        Finger(TouchPhase::Ended, kSwipeStart + Vector2{pixels, 0});
        t->GetInput().SetTouches({});
    }
    void Finger(TouchPhase phase, Vector2 at) {
        t->GetInput().SetTouches({Touch{0, at, phase}});
        t.Frame();
    }
    [[nodiscard]] float RowX() const { return row->GetTransform().Position().x; }
    [[nodiscard]] Json Dumped(const std::string& field) const {
        return ComponentRegistry::Global().Of(*scroll)->FindField(field)->write(*scroll);
    }

    TestWorld t;
    MenuScroll* scroll = nullptr;
    SceneObject* row = nullptr;
};

TEST_F(MenuScrollTest, ALongerSwipeTravelsFartherAndFaster) {
    struct Case {
        float pixels;  // the drag, to the left
        float travel;  // world units
        float rate;    // per second
    };
    const Case cases[] = {{160, 2.6f, 4.8f}, {170, 2.6f, 4.8f}, {171, 3.5f, 6.0f}, {200, 3.5f, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        SetUp();
        const float start = RowX();
        Swipe(-c.pixels);
        EXPECT_FLOAT_EQ(Dumped("tempDistance").get<float>(), c.travel);
        EXPECT_FLOAT_EQ(Dumped("tempSpeed").get<float>(), c.rate);
        EXPECT_FALSE(MenuScroll::enableButtonTouch) << "buttons are blocked while the row moves";

        int frames = 0;
        while (scroll->isMoving && frames < 3000) {
            t.Frame();
            ++frames;
        }
        EXPECT_NEAR(RowX(), start - c.travel, 1e-5f);
        EXPECT_TRUE(MenuScroll::enableButtonTouch) << "the move has arrived";
        // The gap closes by the same fraction each frame, so arriving within 0.00001 is slow.
        EXPECT_GT(frames, 60);
    }
}

TEST_F(MenuScrollTest, EitherEndBouncesTenStepsOutAndTenBack) {
    struct Case {
        const char* name;
        float rowX;    // where the row stands before the swipe
        float pixels;  // the drag
        float limit;   // the limit it bounces from
        float peak;    // the bounce's target
    };
    const Case cases[] = {
        {"at its start, a swipe right", 0.05f, 200, 0.05f, 0.55f},
        {"near the far end, a swipe left", -18.5f, -200, -20, -20.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        row->GetTransform().SetPosition({c.rowX, 0, 0});
        const float outward = c.peak > c.limit ? 1.0f : -1.0f;
        std::vector<int> steps;  // the bounce's steps: +1 toward the peak, -1 back
        float last = RowX();
        // A frame that begins or ends with isMoving belongs to the move, not to the bounce.
        auto frame = [&](TouchPhase phase, Vector2 at, bool fingerDown) {
            const bool wasMoving = scroll->isMoving;
            t->GetInput().SetTouches(fingerDown ? std::vector<Touch>{Touch{0, at, phase}} : std::vector<Touch>{});
            t.Frame();
            const float x = RowX();
            if (x != last && !wasMoving && !scroll->isMoving) {
                steps.push_back((x - last) * outward > 0 ? 1 : -1);
                EXPECT_LT((c.peak - x) * outward, 0.5f + 1e-4f) << "past the limit, short of the peak";
            }
            last = x;
        };
        const Vector2 end = kSwipeStart + Vector2{c.pixels, 0};
        frame(TouchPhase::Began, kSwipeStart, true);
        frame(TouchPhase::Moved, end, true);
        frame(TouchPhase::Ended, end, true);
        for (int n = 0; n < 600 && !(MenuScroll::enableButtonTouch && !scroll->isMoving); ++n) {
            frame(TouchPhase::Ended, end, false);
        }
        std::vector<int> expected(10, 1);
        expected.insert(expected.end(), 10, -1);
        EXPECT_EQ(steps, expected);
        EXPECT_TRUE(MenuScroll::enableButtonTouch) << "buttons come back when the bounce ends";
        EXPECT_NE(RowX(), c.limit) << "ten easing steps end near the limit, not on it";
        EXPECT_GT((RowX() - c.limit) * outward, 0) << "back from the peak, on the overshoot's side";
        EXPECT_LT((RowX() - c.limit) * outward, 0.25f);
    }
}

TEST_F(MenuScrollTest, LeavingTheMenuSceneMidMoveGivesTheButtonsBack) {
    Swipe(-200);
    ASSERT_TRUE(scroll->isMoving);
    ASSERT_FALSE(MenuScroll::enableButtonTouch);
    t->Scenes().LoadFileNow(PLIMBLE_TEST_FIXTURES "/assets/scenes/draw_screen_rect.json");
    EXPECT_TRUE(MenuScroll::enableButtonTouch);

    Load();
    row->GetTransform().SetPosition({0.05f, 0, 0});
    Swipe(200);  // into the start bounce
    ASSERT_FALSE(MenuScroll::enableButtonTouch);
    t->Find("Scroller")->SetActive(false);
    EXPECT_TRUE(MenuScroll::enableButtonTouch) << "a scroller switched off blocks nothing";
}

TEST_F(MenuScrollTest, FittedLimitsReachTheFirstAndTheLastTileOnEveryScreenShape) {
    const Vector2 screens[] = {{1024, 768}, {1280, 720}, {2340, 1080}};
    for (Vector2 screen : screens) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        t->GetInput().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        t->Scenes().LoadFileNow(PLIMBLE_TEST_FIXTURES "/assets/scenes/menu_row.json");
        scroll = t->Find("Scroller")->GetComponent<MenuScroll>();
        row = t->Find("Row");
        scroll->fitLimitsToRow = true;
        t.Frame();

        const Camera& camera = *Camera::Main(t.world());
        const float viewLeft = -camera.HalfExtents().x;
        const float viewRight = camera.HalfExtents().x;
        auto edges = [&](const char* tile) { return t->Find(std::string("Row/") + tile)->GetComponent<Collider2D>()->WorldBounds(); };
        EXPECT_FLOAT_EQ(RowX(), scroll->sceneLimitStart) << "the row starts at its start";
        EXPECT_NEAR(edges("Tile1").min.x, viewLeft + scroll->rowMargin, 1e-4f);

        row->GetTransform().SetPosition({scroll->sceneLimitEnd, 0, 0});
        EXPECT_NEAR(edges("Tile9").max.x, viewRight - scroll->rowMargin, 1e-4f);
    }
}

}  // namespace
}  // namespace plimble
