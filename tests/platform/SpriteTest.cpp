// Sprites: their size read from the SVG art, and the sprite renderer's world box and layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "TestWorld.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/content/Assets.h"
#include "testing/MemoryAssetReader.h"
#include "platform/services/Services.h"

namespace plimble {
namespace {

using testing::TestWorld;

// Gives the message as a string so that tests can compare it. If loading succeeds the result is
// "no error", which matches none of the expected messages.
std::string LoadError(Assets& assets, const std::string& name) {
    try {
        (void)Sprite::Load(assets, name);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "no error";
}

TEST(Sprite, ReadsItsSizeFromTheArtFolder) {
    TestWorld t;
    Assets& assets = *t->GetServices().assets;
    auto card = assets.Get<Sprite>("draw_card");
    EXPECT_EQ(card->name, "draw_card");
    EXPECT_EQ(card->widthPixels, 200);
    EXPECT_EQ(card->heightPixels, 300);
    // 200 x 300 pixels become 2 x 3 units, so art from a file counts 100 pixels to a unit.
    EXPECT_EQ(card->WorldSize(), (Vector2{2, 3}));
    EXPECT_EQ(card->pivot, (Vector2{0.5f, 0.5f}));
    // Percentages have no pixel size, and a comment before the root is not the root.
    auto icon = assets.Get<Sprite>("draw_icon");
    EXPECT_EQ(icon->widthPixels, 64);
    EXPECT_EQ(icon->heightPixels, 32);

    EXPECT_EQ(LoadError(assets, "draw_nosize"),
              assets.PathOf("art/draw_nosize.svg") +
                  ": no usable size: give the <svg> element width and height in pixels "
                  "(width=\"200\" height=\"300\") or a viewBox (viewBox=\"0 0 200 300\")");
    EXPECT_EQ(LoadError(assets, "draw_missing"), assets.PathOf("art/draw_missing.svg") + ": cannot be read (no such file)");
}

TEST(Sprite, SizeComesFromWidthAndHeightElseTheViewBox) {
    struct Case {
        const char* svg;
        float width, height;  // pixels; 0 when the file has no usable size
    };
    // Only the root's opening tag matters, so most cases never close the element. The viewBox's
    // third and fourth numbers are the size, with spaces or commas between them. A ">" inside
    // quotes or in the DOCTYPE must not end the tag early. The cases without a size have a zero or
    // negative side, a viewBox of three numbers, a number too large for a float, or values without
    // quotes.
    const Case cases[] = {
        {R"(<svg width="200" height="300"/>)", 200, 300},
        {R"(<svg width="120px" height=' 80.5 px '>)", 120, 80.5f},
        {R"(<svg width="50%" height="50%" viewBox="0,0,64,32">)", 64, 32},
        {R"(<svg viewBox=" -10 -10  40.5 20 ">)", 40.5f, 20},
        {R"(<svg width="200" viewBox="0 0 10 20">)", 10, 20},  // half a size is no size
        {R"(<svg:svg width="3" height="4">)", 3, 4},
        {"<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
         "<!DOCTYPE svg [ <!ENTITY arrow \"a>b\"> ]>\n<svg title=\"a > b\" width=\"7\" height=\"9\">",
         7, 9},
        {R"(<svg width="0" height="10">)", 0, 0},
        {R"(<svg width="-5" height="10" viewBox="0 0 10 0">)", 0, 0},
        {R"(<svg width="abc" height="10" viewBox="0 0 10">)", 0, 0},
        {R"(<svg width="1e40" height="10">)", 0, 0},
        {R"(<svg width=10 height=10>)", 0, 0},
    };
    auto reader = std::make_shared<MemoryAssetReader>();
    for (const Case& c : cases) {
        reader->files["mem/art/case.svg"] = c.svg;
        // A new Assets for each case, since they all use the same file name.
        Assets assets("mem", reader);
        // A width of 0 marks a case that must fail. Only the start of the message is checked here,
        // as another test compares the full text.
        if (c.width == 0) {
            EXPECT_NE(LoadError(assets, "case").find("mem/art/case.svg: no usable size"), std::string::npos) << c.svg;
            continue;
        }
        auto sprite = Sprite::Load(assets, "case");
        EXPECT_EQ(sprite->widthPixels, c.width) << c.svg;
        EXPECT_EQ(sprite->heightPixels, c.height) << c.svg;
    }
}

TEST(Sprite, AFileWhoseRootIsNotSvgIsAnError) {
    auto reader = std::make_shared<MemoryAssetReader>();
    Assets assets("mem", reader);
    // An <svg> inside another element does not count as the root. A tag or comment that is never
    // closed leaves no root either, so all five texts end in the same message.
    for (const char* text : {"", "just text", R"(<html><svg width="1" height="1"/></html>)",
                             R"(<svg width="10" height="10")", "<!-- <svg width=\"1\" height=\"1\">"}) {
        reader->files["mem/art/odd.svg"] = text;
        EXPECT_EQ(LoadError(assets, "odd"), "mem/art/odd.svg: not an SVG picture (its first element is not <svg>)")
            << text;
    }
}

TEST(Sprite, FromTextureTakesThePixelRectangle) {
    auto texture = std::make_shared<Texture>();
    texture->name = "download";
    texture->width = 64;
    texture->height = 64;
    // The size comes from the rectangle and not from the whole texture: 64 x 32 pixels at 32 to a
    // unit make 2 x 1 units. The name is the texture's.
    auto sprite = Sprite::FromTexture(texture, Rect{0, 0, 64, 32}, {0, 1}, 32);
    EXPECT_EQ(sprite->name, "download");
    EXPECT_EQ(sprite->WorldSize(), (Vector2{2, 1}));
    EXPECT_EQ(sprite->pivot, (Vector2{0, 1}));
    EXPECT_EQ(sprite->texture, texture);
    EXPECT_EQ(sprite->textureRect, (Rect{0, 0, 64, 32}));
}

class SpriteBounds : public ::testing::Test {
protected:
    // A sprite's box has no depth, so both z ends are compared with the same value. The small
    // tolerance covers rounding in the rotations.
    void ExpectBox(Vector2 min, Vector2 max, float z) {
        Bounds b = renderer.WorldBounds();
        EXPECT_NEAR(b.min.x, min.x, 1e-5f);
        EXPECT_NEAR(b.min.y, min.y, 1e-5f);
        EXPECT_NEAR(b.max.x, max.x, 1e-5f);
        EXPECT_NEAR(b.max.y, max.y, 1e-5f);
        EXPECT_NEAR(b.min.z, z, 1e-5f);
        EXPECT_NEAR(b.max.z, z, 1e-5f);
    }
    // Members are initialised in the order they are declared, and each of these is made from an
    // earlier one, so the order must stay as it is.
    TestWorld t;
    SceneObject& object = t->CreateObject("Picture");
    Transform& transform = object.GetTransform();
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
};

TEST_F(SpriteBounds, BoxesTheSpriteAboutItsPivotThroughThePlacement) {
    transform.SetLocalPosition({1, 2, 3});
    ExpectBox({1, 2}, {1, 2}, 3);  // no sprite: a point at the object

    // 2 x 1 units about its centre, stretched to 4 x 1.
    renderer.sprite = Sprite::FromTexture(nullptr, Rect{0, 0, 200, 100}, {0.5f, 0.5f}, 100);
    transform.SetLocalScale({2, 1, 1});
    // The width of 2 units doubles to 4, so x runs 2 either side of 1, and y runs 0.5 either side
    // of 2.
    ExpectBox({-1, 1.5f}, {3, 2.5f}, 3);

    transform.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // A quarter turn swaps the sides: x now reaches 0.5 either side of 1, and y reaches 2 either
    // side of 2.
    ExpectBox({0.5f, 0}, {1.5f, 4}, 3);

    // A turn about x tilts the sprite away: it looks shorter, and stays flat at the object's z.
    transform.SetLocalRotation(Quaternion::Euler(60, 0, 0));
    // The cosine of 60 degrees is 0.5, so the height of 1 shrinks to 0.5 and y runs 0.25 either
    // side of 2.
    ExpectBox({-1, 1.75f}, {3, 2.25f}, 3);

    // Under a parent, the lossy scale and the parent's placement count.
    SceneObject& parent = t->CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({0.5f, 2, 1});
    // Without keeping the world placement, the local position (1, 2, 3) and scale (2, 1, 1) stay
    // as they are and are now read relative to the parent.
    object.SetParent(&parent, /*keepWorldPlacement=*/false);
    transform.SetLocalRotation(Quaternion::Identity());
    ExpectBox({9.5f, 3}, {11.5f, 5}, 3);  // at (10.5, 4, 3); 2 x 1 units scaled by (1, 2)
}

TEST_F(SpriteBounds, HalfTurnAboutYMirrorsItAboutThePivot) {
    // Pivot at the bottom left: the sprite lies to the right of the object, and to its left
    // once turned.
    renderer.sprite = Sprite::FromTexture(nullptr, Rect{0, 0, 300, 100}, {0, 0}, 100);
    transform.SetLocalPosition({1, 0, -2});
    ExpectBox({1, 0}, {4, 1}, -2);
    transform.Rotate({0, 1, 0}, 180);
    // The 3 units that lay to the right of x = 1 now lie to its left, reaching -2. Height and z do
    // not change, because the pivot is on the axis of the turn.
    ExpectBox({-2, 0}, {1, 1}, -2);
}

TEST_F(SpriteBounds, UnknownSortingLayerCountsAsDefaultWithOneWarning) {
    for (auto [name, index] : {std::pair{"Background", 0}, {"Default", 1}, {"Foreground", 2}, {"UI", 3}}) {
        renderer.sortingLayerName = name;
        EXPECT_EQ(renderer.SortingLayerIndex(), index) << name;
    }
    renderer.sortingLayerName = "draw_Sky";
    EXPECT_EQ(renderer.SortingLayerIndex(), 1);
    // Asking a second time gives the same index, and the count below shows that it adds no second
    // warning.
    EXPECT_EQ(renderer.SortingLayerIndex(), 1);
    const auto& lines = t->GetLog().Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\"draw_Sky\"") != std::string::npos; }),
              1);
    // The full line is compared. It begins with 0.000 because the clock has not run in this test.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "0.000 [engine] warning: unknown sorting layer \"draw_Sky\" on Picture is drawn in "
                        "\"Default\"; the layers are Background, Default, Foreground, UI"),
              lines.end());
}

}  // namespace
}  // namespace plimble
