// Drawing: a small stage drawn by the software renderer and checked by sampling its pixels,
// and screenshots of whole runs, headless and windowed.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "TestWorld.h"
#include "sdl/HiddenArea.h"
#include "sdl/PictureRows.h"
#include "sdl/SceneRenderer.h"
#include "sdl/ScreenNotice.h"
#include "sdl/SoftwareTarget.h"
#include "testing/ScratchFolder.h"
#include "platform/render/Camera.h"
#include "platform/input/Input.h"
#include "platform/view/PointerEventSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/view/Physics2D.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Transform.h"
#include "platform/content/Assets.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedAdSdk.h"
#include "platform/ui/ClipRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "testing/HeadlessRun.h"

namespace plimble {
namespace {

using testing::TestWorld;

struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};

// Within 2 of 255 a channel: rounding of tints and blending.
::testing::AssertionResult Near(Rgb actual, Rgb expected) {
    if (std::abs(actual.r - expected.r) <= 2 && std::abs(actual.g - expected.g) <= 2 && std::abs(actual.b - expected.b) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual << ", wanted " << expected;
}

Rgb FromArgb(Uint32 argb) { return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff), static_cast<int>(argb & 0xff)}; }

// The stage of tests/fixtures/assets/scenes/desk_stage.json on an 800 x 600 picture: 60 pixels
// a world unit, the world's origin at pixel (400, 300) from the top left.
class Render : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr float kPixelsPerUnit = 60;

    void SetUp() override {
        ASSERT_TRUE(target_.IsReady()) << target_.Error();
        t_->GetInput().SetScreenSize(kWidth, kHeight);
        t_->Scenes().LoadFileNow(t_->GetServices().assets->PathOf("scenes/desk_stage.json"));
    }

    SceneObject& Object(const char* path) {
        SceneObject* o = t_->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    SceneObject& Show(const char* path) {
        SceneObject& o = Object(path);
        o.SetActive(true);
        return o;
    }
    SpriteRenderer& SpriteOf(const char* path) { return *Object(path).GetComponent<SpriteRenderer>(); }

    void Draw(ScreenNotice* notice = nullptr) {
        t_.Frame();
        renderer_.Draw(t_.world(), notice);
    }
    [[nodiscard]] Rgb Pixel(int x, int y) const { return FromArgb(target_.PixelAt(x, y)); }
    // The pixel at a world point, with the camera at the origin.
    [[nodiscard]] Rgb At(float x, float y) const {
        return Pixel(static_cast<int>(kWidth / 2 + x * kPixelsPerUnit), static_cast<int>(kHeight / 2 - y * kPixelsPerUnit));
    }
    [[nodiscard]] int CountPixels(bool (*isWanted)(Rgb), SDL_Rect area = {0, 0, kWidth, kHeight}) const {
        int n = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) n += isWanted(Pixel(x, y)) ? 1 : 0;
        return n;
    }

    TestWorld t_;
    SoftwareTarget target_{kWidth, kHeight};
    SceneRenderer renderer_{target_.Renderer(), {PLIMBLE_BAKED_FIXTURE_ART_DIR}, PLIMBLE_FONT_FILE};
};

TEST_F(Render, SpriteIsDrawnWhereTheCameraPutsIt) {
    Show("Red");  // 1 x 1 unit at (2, 1)
    struct Case {
        Vector3 cameraPosition;
        float orthographicSize;
        int centreX, centreY;  // pixels from the top left
        int half;              // half the square's side in pixels
    };
    const Case cases[] = {
        {{0, 0, -10}, 5, 520, 240, 30},
        {{1, 0, -10}, 5, 460, 240, 30},    // the camera moved right: the sprite moves left
        {{0, 0, -10}, 2.5f, 640, 180, 60},  // half the height shown: twice the size
    };
    Camera* camera = Camera::Main(t_.world());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orthographicSize);
        camera->GetTransform().SetPosition(c.cameraPosition);
        camera->orthographicSize = c.orthographicSize;
        Draw();
        EXPECT_TRUE(Near(Pixel(c.centreX, c.centreY), kRed));
        for (int dx : {-1, 1})
            for (int dy : {-1, 1}) {
                EXPECT_TRUE(Near(Pixel(c.centreX + dx * (c.half - 3), c.centreY + dy * (c.half - 3)), kRed));
                EXPECT_TRUE(Near(Pixel(c.centreX + dx * (c.half + 3), c.centreY + dy * (c.half + 3)), kBlack));
            }
    }
}

TEST_F(Render, TurnsAndMirrorsWithItsTransformUsingGeometryOnlyForShear) {
    SceneObject& split = Show("Split");  // 2 x 1 units: green on the left, yellow on the right
    Transform& t = split.GetTransform();
    struct Case {
        const char* what;
        void (*place)(Transform&);
        Vector2 greenAt, yellowAt;  // world points
        int mirrored, turned, geometry;
    };
    const Case cases[] = {
        {"as drawn", [](Transform&) {}, {-0.5f, 0}, {0.5f, 0}, 0, 0, 0},
        {"half turn about up", [](Transform& tr) { tr.RotateAround(tr.Position(), {0, 1, 0}, 180); }, {0.5f, 0}, {-0.5f, 0}, 1, 0, 0},
        {"mirrored by its scale", [](Transform& tr) { tr.SetLocalScale({-1, 1, 1}); }, {0.5f, 0}, {-0.5f, 0}, 1, 0, 0},
        {"quarter turn about z", [](Transform& tr) { tr.Rotate({0, 0, 1}, 90); }, {0, -0.5f}, {0, 0.5f}, 0, 1, 0},
        // Upside down by a half turn about x: a mirror image turned by half a turn.
        {"half turn about x", [](Transform& tr) { tr.Rotate({1, 0, 0}, 180); }, {-0.5f, 0}, {0.5f, 0}, 1, 1, 0},
        // Turned about z and then tipped back about x: a parallelogram on screen.
        {"sheared", [](Transform& tr) { tr.SetLocalRotation(Quaternion::Euler(60, 0, 45)); }, {-0.35f, -0.18f}, {0.35f, 0.18f}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.SetLocalRotation(Quaternion::Identity());
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalScale({1, 1, 1});
        c.place(t);
        Draw();
        EXPECT_TRUE(Near(At(c.greenAt.x, c.greenAt.y), kGreen));
        EXPECT_TRUE(Near(At(c.yellowAt.x, c.yellowAt.y), kYellow));
        EXPECT_EQ(renderer_.Stats().sprites, 1);
        EXPECT_EQ(renderer_.Stats().mirrored, c.mirrored);
        EXPECT_EQ(renderer_.Stats().turned, c.turned);
        EXPECT_EQ(renderer_.Stats().geometry, c.geometry);
    }
}

TEST_F(Render, SpriteIsTintedByItsColourHoweverItIsDrawn) {
    SceneObject& white = Show("White");
    SpriteRenderer& sprite = SpriteOf("White");
    struct Tint {
        Color color;
        Rgb expected;  // over the black background
    };
    const Tint tints[] = {{{1, 0, 0, 1}, kRed}, {{0, 1, 0, 0.5f}, {0, 128, 0}}, {{1, 1, 1, 0}, kBlack}};
    const Quaternion turns[] = {Quaternion::Identity(), Quaternion::Euler(0, 0, 30), Quaternion::Euler(60, 0, 45)};
    for (const Quaternion& turn : turns) {
        for (const Tint& tint : tints) {
            SCOPED_TRACE(::testing::Message() << "turn z " << turn.z << ", alpha " << tint.color.a);
            white.GetTransform().SetLocalRotation(turn);
            sprite.color = tint.color;
            Draw();
            EXPECT_TRUE(Near(At(0, 0), tint.expected));
        }
    }
}

TEST_F(Render, AFrameIsDrawnAgainOnlyWhenWhatItShowsChanged) {
    Show("Red");
    Show("Canvas/Label");
    ScreenNotice notice;
    t_.Frame();
    ASSERT_TRUE(renderer_.DrawChanged(t_.world(), &notice));
    struct Case {
        const char* what;
        std::function<void()> change;
        bool isDrawn;
    };
    const Case cases[] = {
        {"nothing changed", [&] {}, false},
        {"a sprite moved", [&] { Object("Red").GetTransform().Translate({0.01f, 0, 0}); }, true},
        {"a sprite turned", [&] { Object("Red").GetTransform().Rotate({0, 0, 1}, 1); }, true},
        {"a sprite's tint", [&] { SpriteOf("Red").color.a = 0.5f; }, true},
        {"a text's string", [&] { Object("Canvas/Label").GetComponent<Text>()->text += "!"; }, true},
        {"a text's colour", [&] { Object("Canvas/Label").GetComponent<Text>()->color.r = 0.5f; }, true},
        {"an object shown", [&] { Show("Blue"); }, true},
        {"the camera moved", [&] { Camera::Main(t_.world())->GetTransform().Translate({0, 0.01f, 0}); }, true},
        {"a notice", [&] { notice.Show("copied"); }, true},
        {"still after the notice", [&] {}, false},
        {"the pixels were lost", [&] { renderer_.Invalidate(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        t_.Frame();
        EXPECT_EQ(renderer_.DrawChanged(t_.world(), &notice), c.isDrawn);
    }
}

TEST_F(Render, AnOpaquePictureOverTheWholeTargetIsDrawnAsWithBlending) {
    SceneObject& white = Show("White");
    SpriteOf("White").color = {0, 0, 1, 1};
    white.GetTransform().SetLocalScale({40, 40, 1});
    // A red background: not a pixel of it may show through the cover.
    Camera::Main(t_.world())->backgroundColor = {1, 0, 0, 1};
    Draw();
    EXPECT_TRUE(Near(Pixel(0, 0), kBlue));
    EXPECT_TRUE(Near(Pixel(kWidth - 1, kHeight - 1), kBlue));
    SpriteOf("White").color.a = 0.5f;  // no longer opaque: the background shows through
    Draw();
    EXPECT_TRUE(Near(Pixel(1, 1), Rgb{128, 0, 128}));
}

TEST(PictureRows, FindTheRowsThatShowAndTheLongestOpaqueRun) {
    // Rows from the top: empty, empty, half see-through, opaque, opaque, one pixel see-through,
    // opaque x3, one faint pixel, empty.
    const std::vector<Uint32> alphaOfRow = {0, 0, 0x80, 0xff, 0xff, 0x01, 0xff, 0xff, 0xff, 0x02, 0};
    SurfacePtr pixels = NewArgbSurface(4, static_cast<int>(alphaOfRow.size()));
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < pixels->h; ++y)
        for (int x = 0; x < pixels->w; ++x) {
            const bool isFaint = alphaOfRow[y] == 0x01 || alphaOfRow[y] == 0x02;
            const Uint32 alpha = isFaint ? (x == 2 ? alphaOfRow[y] : (alphaOfRow[y] == 0x01 ? 0xff : 0)) : alphaOfRow[y];
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch)[x] = (alpha << 24) | 0x336699;
        }
    const PictureRows rows = PictureRows::Of(*pixels);
    EXPECT_EQ(rows.shownTop, 2);
    EXPECT_EQ(rows.shownBottom, 10);
    EXPECT_EQ(rows.opaqueTop, 6);
    EXPECT_EQ(rows.opaqueBottom, 9);

    SurfacePtr empty = NewArgbSurface(3, 3);
    ASSERT_NE(empty, nullptr);
    std::memset(empty->pixels, 0, static_cast<size_t>(empty->pitch) * 3);
    const PictureRows none = PictureRows::Of(*empty);
    EXPECT_GE(none.shownTop, none.shownBottom);
    EXPECT_EQ(none.opaqueBottom - none.opaqueTop, 0);

    // Pixels of another format tell nothing: every row may show, none hides.
    SurfacePtr other(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_NE(other, nullptr);
    const PictureRows unknown = PictureRows::Of(*other);
    EXPECT_EQ(unknown.shownTop, 0);
    EXPECT_GE(unknown.shownBottom, 2);
    EXPECT_EQ(unknown.opaqueBottom - unknown.opaqueTop, 0);
}

TEST(HiddenArea, ShowsTheBoxOfWhatLaterOpaquePicturesLeaveUncovered) {
    struct Case {
        const char* what;
        std::vector<SDL_Rect> hiding;
        SDL_Rect area, shown;
    };
    const Case cases[] = {
        {"nothing hides it", {}, {10, 10, 50, 40}, {10, 10, 50, 40}},
        {"a band over its bottom", {{0, 30, 100, 100}}, {10, 10, 50, 40}, {10, 10, 50, 20}},
        {"two halves cover it", {{0, 0, 35, 100}, {35, 0, 100, 100}}, {10, 10, 50, 40}, {10, 10, 0, 0}},
        {"a hole in the middle keeps the box", {{20, 20, 10, 10}}, {10, 10, 50, 40}, {10, 10, 50, 40}},
        {"a strip across leaves two parts", {{0, 20, 100, 10}}, {10, 10, 50, 40}, {10, 10, 50, 40}},
        {"bands at top and bottom", {{0, 0, 100, 20}, {0, 40, 100, 60}}, {10, 10, 50, 40}, {10, 20, 50, 20}},
        {"beside it", {{60, 0, 10, 100}}, {10, 10, 50, 40}, {10, 10, 50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HiddenArea hidden;
        for (const SDL_Rect& r : c.hiding) hidden.Hide(r);
        const SDL_Rect shown = hidden.Shown(c.area);
        if (IsEmpty(c.shown)) {
            EXPECT_TRUE(IsEmpty(shown));
            continue;
        }
        EXPECT_EQ(shown.x, c.shown.x);
        EXPECT_EQ(shown.y, c.shown.y);
        EXPECT_EQ(shown.w, c.shown.w);
        EXPECT_EQ(shown.h, c.shown.h);
    }
}

TEST(HiddenArea, ShowsItsPartsWithoutWhatLiesBetween) {
    // Opaque bands leave a sliver at the bottom: the box is all of it, the parts are not.
    HiddenArea hidden;
    hidden.Hide({0, 10, 100, 30});
    hidden.Hide({0, 40, 100, 59});
    std::vector<SDL_Rect> parts;
    hidden.AddShownParts({0, 0, 100, 100}, parts);
    long long pixels = 0;
    for (const SDL_Rect& p : parts) pixels += static_cast<long long>(p.w) * p.h;
    EXPECT_EQ(pixels, 100 * 10 + 100 * 1);
    EXPECT_EQ(hidden.Shown({0, 0, 100, 100}).h, 100);
}

TEST_F(Render, NothingIsDrawnForWhatIsSwitchedOff) {
    Show("Holder");
    Draw();
    ASSERT_TRUE(Near(At(0, 0), kRed));
    struct Case {
        const char* what;
        void (*off)(SceneObject& holder, SceneObject& held, bool isOff);
    };
    const Case cases[] = {
        {"its parent inactive", [](SceneObject& holder, SceneObject&, bool isOff) { holder.SetActive(!isOff); }},
        {"its object inactive", [](SceneObject&, SceneObject& held, bool isOff) { held.SetActive(!isOff); }},
        {"its renderer disabled",
         [](SceneObject&, SceneObject& held, bool isOff) { held.GetComponent<SpriteRenderer>()->SetEnabled(!isOff); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.off(Object("Holder"), Object("Holder/Held"), true);
        Draw();
        EXPECT_TRUE(Near(At(0, 0), kBlack));
        c.off(Object("Holder"), Object("Holder/Held"), false);
        Draw();
        EXPECT_TRUE(Near(At(0, 0), kRed));
    }
}

TEST_F(Render, DrawsBackToFrontByLayerThenOrderThenTreeOrderAndATapReachesWhatIsOnTop) {
    // Both with a collider over the whole sprite; depth decides nothing, for either.
    SceneObject& red = Show("Red");
    SceneObject& blue = Show("Blue");
    red.AddComponent<BoxCollider2D>();  // Red comes before Blue in the tree
    blue.AddComponent<BoxCollider2D>();
    struct Case {
        const char* redLayer;
        int redOrder;
        float redZ;
        const char* blueLayer;
        int blueOrder;
        Rgb onTop;
    };
    const Case cases[] = {
        {"Default", 0, 0, "Default", 0, kBlue},       // the later in tree order
        {"Default", 0, -5, "Default", 0, kBlue},      // however much nearer the camera the other is
        {"Default", 1, 5, "Default", 0, kRed},        // the higher order
        {"Foreground", -5, 0, "Default", 10, kRed},   // the later layer, whatever the orders
        {"Background", 10, -5, "Default", 0, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.redLayer << " " << c.redOrder << " z " << c.redZ << " / " << c.blueLayer
                                          << " " << c.blueOrder);
        red.GetTransform().SetLocalPosition({0, 0, c.redZ});
        SpriteOf("Red").sortingLayerName = c.redLayer;
        SpriteOf("Red").sortingOrder = c.redOrder;
        SpriteOf("Blue").sortingLayerName = c.blueLayer;
        SpriteOf("Blue").sortingOrder = c.blueOrder;
        Draw();
        EXPECT_TRUE(Near(At(0, 0), c.onTop));
        const SceneObject* tapped = t_->Pointer().HitTest({kWidth / 2.0f, kHeight / 2.0f});
        EXPECT_EQ(tapped, c.onTop.r ? &red : &blue);
        ASSERT_NE(Physics2D::OverlapPoint(t_.world(), {0, 0}), nullptr);
        EXPECT_EQ(&Physics2D::OverlapPoint(t_.world(), {0, 0})->Object(), tapped);
    }
}

TEST_F(Render, AClipCutsOffWhatItsDescendantsDrawAndWhereTheyCanBeTapped) {
    // A 200 x 100 viewport in the middle; the blue panel moved into it stretches 150 pixels
    // past its right edge, and Red, a world sprite under it, sits across that edge too.
    SceneObject& viewport = t_->CreateObject("Viewport", &Object("Canvas"));
    viewport.AddComponent<UIRect>().size = {200, 100};
    viewport.AddComponent<ClipRect>();
    SceneObject& panel = Show("Canvas/Panel");
    panel.SetParent(&viewport, false);
    panel.GetComponent<UIRect>()->position = {150, 0};
    SceneObject& red = Show("Red");
    red.SetParent(&viewport, false);
    red.GetTransform().SetLocalPosition({1.3f, -0.8f, 0});  // pixels 448 to 508 across, 318 to 378 down
    red.AddComponent<BoxCollider2D>();
    Draw();
    EXPECT_TRUE(Near(Pixel(480, 300), kBlue));
    EXPECT_TRUE(Near(Pixel(520, 300), kBlack));   // past the viewport's right edge, at x 500
    EXPECT_EQ(t_->Pointer().HitTest({480, 300}), &panel);
    EXPECT_EQ(t_->Pointer().HitTest({520, 300}), nullptr);
    panel.SetActive(false);
    Draw();
    EXPECT_TRUE(Near(Pixel(480, 340), kRed));
    EXPECT_TRUE(Near(Pixel(480, 360), kBlack));   // below the viewport's bottom edge, at y 350
    EXPECT_EQ(t_->Pointer().HitTest({480, 260}), &red);
    EXPECT_EQ(t_->Pointer().HitTest({480, 240}), nullptr);

    viewport.GetComponent<ClipRect>()->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(Pixel(480, 360), kRed));
    EXPECT_EQ(t_->Pointer().HitTest({480, 240}), &red);
}

TEST_F(Render, UiImagesDrawOverTheWorldByCanvasOrder) {
    Show("Red").GetTransform().SetLocalPosition({0, 0, 0});
    Show("Canvas/Panel");  // 200 x 100 pixels in the middle, blue, without a sprite
    Draw();
    EXPECT_TRUE(Near(Pixel(400, 300), kBlue));
    EXPECT_TRUE(Near(Pixel(302, 252), kBlue));
    EXPECT_TRUE(Near(Pixel(296, 300), kBlack));
    Show("TopCanvas/Cover");  // the same place, green, on the canvas of the higher order
    Draw();
    EXPECT_TRUE(Near(Pixel(400, 300), kGreen));
}

TEST_F(Render, TextIsDrawnInItsRectangleByItsAlignment) {
    Show("Canvas/Label");  // 400 x 100 pixels centred on (400, 100), white on black
    auto isWhite = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    const SDL_Rect box{200, 50, 400, 100};
    struct Case {
        TextAlignment alignment;
        int minCentre, maxCentre;  // where the middle of the white pixels lies, in x
    };
    const Case cases[] = {{TextAlignment::Center, 390, 410}, {TextAlignment::Left, 200, 330}, {TextAlignment::Right, 470, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Object("Canvas/Label").GetComponent<Text>()->alignment = c.alignment;
        Draw();
        const int inside = CountPixels(isWhite, box);
        EXPECT_GT(inside, 300);
        EXPECT_EQ(CountPixels(isWhite), inside) << "text outside its rectangle";
        long long sumX = 0;
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x) sumX += isWhite(Pixel(x, y)) ? x : 0;
        const long long centre = inside > 0 ? sumX / inside : 0;
        EXPECT_GE(centre, c.minCentre);
        EXPECT_LE(centre, c.maxCentre);
    }
}

TEST_F(Render, ParticlesAreDrawnInTheirColour) {
    Show("Burst");  // eight particles that stay at (-3, 0), half a unit across, yellow
    Draw();
    EXPECT_EQ(renderer_.Stats().particles, 8);
    EXPECT_TRUE(Near(At(-3, 0), kYellow));
    EXPECT_TRUE(Near(At(-3.5f, 0), kBlack));
}

TEST_F(Render, ShownAndLoadedBannerIsAPlaceholderAtItsEdge) {
    SimulatedAdSdkDef def;
    def.loadSeconds = 0;
    t_->GetServices().ads = std::make_unique<SimulatedAdSdk>(def, t_->GetRandom());
    auto& ads = static_cast<SimulatedAdSdk&>(*t_->GetServices().ads);
    auto isBanner = [](Rgb c) { return c.r > 100 && c.r == c.g && c.g == c.b; };
    struct Case {
        BannerSize size;
        ScreenEdge edge;
        SDL_Rect expected;  // pixels: the screen is 360 dp high, 600 pixels
    };
    const Case cases[] = {
        {BannerSize::Smart, ScreenEdge::Bottom, {0, 547, 800, 53}},     // the width of the screen, 32 dp high
        {BannerSize::Standard, ScreenEdge::Top, {133, 0, 533, 83}},     // 320 x 50 dp, centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BannerSizeName(c.size));
        std::shared_ptr<BannerView> banner = ads.CreateBanner("unit", c.size, c.edge);
        banner->Show();
        Draw();
        EXPECT_EQ(renderer_.Stats().banners, 0) << "not loaded yet";
        banner->LoadAd({});
        Draw();
        EXPECT_EQ(renderer_.Stats().banners, 1);
        const SDL_Rect& e = c.expected;
        // Its label sits in the middle: sample its ends.
        EXPECT_TRUE(isBanner(Pixel(e.x + 6, e.y + e.h / 2)));
        EXPECT_TRUE(isBanner(Pixel(e.x + 3, e.y + 3)));
        EXPECT_TRUE(isBanner(Pixel(e.x + e.w - 3, e.y + e.h - 3)));
        EXPECT_FALSE(isBanner(Pixel(e.x + e.w / 2, e.y == 0 ? e.h + 3 : e.y - 3)));
        banner->Hide();
        Draw();
        EXPECT_EQ(renderer_.Stats().banners, 0);
    }
}

TEST_F(Render, PictureComesFromTheBakeOrADownloadElseAPlaceholderWithOneWarning) {
    Show("White");
    SpriteRenderer& sprite = SpriteOf("White");
    // A downloaded 2 x 2 picture, blue, at 2 pixels a unit: 1 x 1 unit.
    auto texture = std::make_shared<Texture>();
    texture->name = "desk_download";
    texture->width = texture->height = 2;
    for (int i = 0; i < 4; ++i) texture->rgba.insert(texture->rgba.end(), {0, 0, 255, 255});
    sprite.sprite = Sprite::FromTexture(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 2);
    Draw();
    EXPECT_TRUE(Near(At(0, 0), kBlue));
    EXPECT_TRUE(Near(At(0.6f, 0), kBlack));

    // A sprite whose art was never baked.
    auto unbaked = std::make_shared<Sprite>();
    unbaked->name = "desk_unbaked";
    unbaked->widthPixels = unbaked->heightPixels = 100;
    sprite.sprite = unbaked;
    Draw();
    Draw();
    auto isMagenta = [](Rgb c) { return c.r > 250 && c.g < 5 && c.b > 250; };
    EXPECT_GT(CountPixels(isMagenta, {370, 270, 60, 60}), 600);
    int warnings = 0;
    for (const std::string& line : t_->GetLog().Lines()) warnings += line.find("\"desk_unbaked\" has no baked picture") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(Render, NoticeShowsForThreeSecondsFromItsFirstFrame) {
    ScreenNotice notice;
    auto isLit = [](Rgb c) { return c.r + c.g + c.b > 0; };
    Draw(&notice);
    EXPECT_EQ(CountPixels(isLit), 0);
    notice.Show("Copied to the clipboard: Plimble");
    Draw(&notice);
    const double shownAt = t_.Time();
    EXPECT_GT(CountPixels(isLit), 1000);
    t_.RunUntil(shownAt + ScreenNotice::kShowSeconds - 0.1);
    Draw(&notice);
    EXPECT_GT(CountPixels(isLit), 1000);
    t_.RunUntil(shownAt + ScreenNotice::kShowSeconds);
    Draw(&notice);
    EXPECT_EQ(CountPixels(isLit), 0);
}

// Whole runs through the command line, on the game's own assets and a scene of no art.
class RenderRun : public testing::HeadlessRun {
protected:
    std::pair<int, std::string> Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", Path("data"), "--log", Path("log.txt"), "--size", "320x200", "--scene-file",
                                 PLIMBLE_TEST_FIXTURES "/assets/scenes/desk_screen.json"});
        return HeadlessRun::Run(args);
    }
    // The picture's size and the colours at its centre and its corner.
    static void ExpectScreen(const std::string& file) {
        SCOPED_TRACE(file);
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()), &SDL_FreeSurface);
        ASSERT_TRUE(loaded) << IMG_GetError();
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> png(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                                                                    &SDL_FreeSurface);
        ASSERT_EQ(png->w, 320);
        ASSERT_EQ(png->h, 200);
        auto at = [&](int x, int y) { return FromArgb(static_cast<const Uint32*>(png->pixels)[y * png->pitch / 4 + x]); };
        EXPECT_TRUE(Near(at(160, 100), kBlue));
        EXPECT_TRUE(Near(at(2, 2), Rgb{204, 51, 153}));
    }
};

TEST_F(RenderRun, HeadlessScreenshotsShowTheSceneAtTheirTimeEvenAfterTheEnd) {
    auto [code, err] = Run({"--headless", "--seconds", "1", "--screenshot", "0.5:" + Path("a.png"), "--screenshot",
                            "0.5:" + Path("b.png"), "--screenshot", "5:" + Path("late.png")});
    ASSERT_EQ(code, 0) << err;
    for (const char* name : {"a.png", "b.png", "late.png"}) ExpectScreen(Path(name));
}

TEST_F(RenderRun, ScreenshotThatCannotBeWrittenFailsTheRun) {
    const std::string file = Path("no-such-folder/shot.png");
    auto [code, err] = Run({"--headless", "--seconds", "1", "--screenshot", "0.5:" + file});
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("cannot write " + file), std::string::npos) << err;
}

TEST_F(RenderRun, WindowedRunRunsInRealTimeAndTakesScreenshots) {
    // SDL's offscreen video driver gives a window without a display, and the dummy audio
    // driver a sound device without sound. The window draws in software: the GL driver keeps
    // allocations to the end of the process that the leak checker would report.
    struct Environment {
        const char* names[4] = {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"};
        Environment() {
            const char* values[4] = {"offscreen", "dummy", "software", "0"};
            for (int i = 0; i < 4; ++i) setenv(names[i], values[i], 1);
        }
        ~Environment() {
            for (const char* name : names) unsetenv(name);
        }
    } environment;
    auto [code, err] = Run({"--seconds", "0.5", "--screenshot", "0.3:" + Path("window.png")});
    ASSERT_EQ(code, 0) << err;
    ExpectScreen(Path("window.png"));
}

}  // namespace
}  // namespace plimble
