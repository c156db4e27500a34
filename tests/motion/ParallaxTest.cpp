// The endless parallax strip: which piece is carried over, when (only once it is past the
// camera and wholly out of view), where it lands (one neighbour's width beyond the far end),
// the probe piece of the leftward drift, and children that are not pieces.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "motion/Parallax.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Transform.h"

namespace plimble {
namespace {

using testing::TestWorld;

constexpr float kTolerance = 1e-3f;  // world units

std::shared_ptr<const Sprite> SpriteOfWidth(float worldUnits) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "piece";
    sprite->widthPixels = worldUnits * Sprite::kDefaultPixelsPerUnit;
    sprite->heightPixels = 2 * Sprite::kDefaultPixelsPerUnit;
    return sprite;
}

struct Recycle {
    int frame;
    std::string piece;
};

// A camera at x 10 that sees x from 1.11 to 18.89, and a strip at the origin whose pieces
// P0, P1, P2 (widths 10, 8, 6) stand at x 0, 10 and 20, listed out of order among the
// strip's children together with a marker that has no renderer.
struct StripRig {
    StripRig() {
        SceneObject& cameraObject = t->CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetLocalPosition({10, 0, -10});
        cameraObject.AddComponent<Camera>().orthographicSize = 5;

        AddPiece("P1", 10, 8);
        marker = &t->CreateObject("Marker", &strip);
        marker->GetTransform().SetLocalPosition({-100, 0, 0});
        AddPiece("P2", 20, 6);
        AddPiece("P0", 0, 10);
    }
    void AddPiece(const std::string& name, float x, float width) {
        SceneObject& piece = t->CreateObject(name, &strip);
        piece.GetTransform().SetLocalPosition({x, 0, 0});
        piece.AddComponent<SpriteRenderer>().sprite = SpriteOfWidth(width);
        pieces.push_back(&piece);
    }
    [[nodiscard]] static float X(const SceneObject* o) { return o->GetTransform().Position().x; }
    [[nodiscard]] static float Width(const SceneObject* o) {
        Bounds box = o->GetComponent<SpriteRenderer>()->WorldBounds();
        return box.max.x - box.min.x;
    }

    // Runs `frames` frames and reports each piece carried over, checking where it landed.
    std::vector<Recycle> Run(int frames) {
        std::vector<Recycle> recycles;
        for (int frame = 1; frame <= frames; ++frame) {
            std::vector<Vector3> before;
            for (SceneObject* p : pieces) before.push_back(p->GetTransform().LocalPosition());
            t.Frame();
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (pieces[i]->GetTransform().LocalPosition() == before[i]) continue;
                recycles.push_back({frame, pieces[i]->Name()});
                ExpectLandedBesideItsNeighbour(pieces[i]);
            }
            EXPECT_EQ(marker->GetTransform().LocalPosition(), (Vector3{-100, 0, 0})) << "not a piece";
        }
        return recycles;
    }

    // Drifting left, a piece lands one width of the rightmost other piece to its right;
    // drifting right, one width of the leftmost other piece to its left.
    void ExpectLandedBesideItsNeighbour(const SceneObject* moved) const {
        const SceneObject* neighbour = nullptr;
        for (const SceneObject* p : pieces) {
            if (p == moved) continue;
            bool isFurther = !neighbour || (parallax.direction.x < 0 ? X(p) > X(neighbour) : X(p) < X(neighbour));
            if (isFurther) neighbour = p;
        }
        float expected = parallax.direction.x < 0 ? X(neighbour) + Width(neighbour) : X(neighbour) - Width(neighbour);
        EXPECT_NEAR(X(moved), expected, kTolerance) << moved->Name() << " beside " << neighbour->Name();
        EXPECT_EQ(moved->GetTransform().LocalPosition().y, 0);
    }

    TestWorld t;
    SceneObject& strip = t->CreateObject("Strip");
    Parallax& parallax = strip.AddComponent<Parallax>();
    SceneObject* marker = nullptr;
    std::vector<SceneObject*> pieces;
};

TEST(Parallax, CarriesTheTrailingPieceOverOnceItIsPastTheCameraAndOutOfView) {
    struct Case {
        const char* name;
        Vector2 direction;
        int checkChildNo;
        int firstFrame;  // at 10 units a second, 1/6 of a unit a frame
        std::vector<std::string> order;
    };
    const Case cases[] = {
        // P0's right edge (5) passes the view's left edge (1.11) after 3.89 units: frame 24.
        {"leftward", {-1, 0}, 0, 24, {"P0", "P1", "P2", "P0"}},
        // The probe P1's right edge (14) passes it after 12.89 units: frame 78.
        {"leftward, probe 1", {-1, 0}, 1, 78, {"P0", "P1", "P2", "P0"}},
        // P2's left edge (17) passes the view's right edge (18.89) after 1.89 units: frame 12.
        {"rightward", {1, 0}, 0, 12, {"P2", "P1", "P0", "P2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripRig rig;
        rig.parallax.direction = c.direction;
        rig.parallax.checkChildNo = c.checkChildNo;
        std::vector<Recycle> recycles = rig.Run(600);
        ASSERT_GE(recycles.size(), c.order.size());
        EXPECT_EQ(recycles.front().frame, c.firstFrame);
        for (size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(recycles[i].piece, c.order[i]) << "recycle " << i;
        for (size_t i = 1; i < recycles.size(); ++i)
            EXPECT_GT(recycles[i].frame, recycles[i - 1].frame) << "at most one piece a frame";
    }
}

TEST(Parallax, APieceDestroyedOnTheWayIsDroppedAndTheOthersCarryOn) {
    for (float direction : {-1.0f, 1.0f}) {
        SCOPED_TRACE(direction);
        StripRig rig;
        rig.parallax.direction = {direction, 0};
        rig.t.Frame();
        SceneObject* gone = rig.pieces[2];  // P0, the leftmost
        std::erase(rig.pieces, gone);
        rig.t->DestroyNow(*gone);
        std::vector<Recycle> recycles = rig.Run(600);
        EXPECT_GE(recycles.size(), 3u);
    }
}

TEST(Parallax, DriftsAlongEachAxisAtItsSpeed) {
    StripRig rig;
    rig.parallax.speed = {3, 2};
    rig.parallax.direction = {-1, 0.5f};
    rig.t.RunFrames(60);
    EXPECT_NEAR(rig.strip.GetTransform().Position().x, -3, kTolerance);
    EXPECT_NEAR(rig.strip.GetTransform().Position().y, 1, kTolerance);
}

TEST(Parallax, TheRuleIsChosenByTheDirectionBeforeTheFirstFrame) {
    StripRig rig;
    rig.t.Frame();
    rig.parallax.direction = {1, 0};  // now drifting right, but still recycling leftmost-first
    std::vector<Recycle> recycles = rig.Run(120);
    EXPECT_TRUE(recycles.empty()) << "P0 drifts back into view and the rightmost piece is never carried";
}

TEST(Parallax, AStripWithoutPiecesOrWithAProbeOutOfRangeOnlyDrifts) {
    StripRig rig;
    rig.parallax.checkChildNo = 3;
    EXPECT_TRUE(rig.Run(300).empty());
    EXPECT_NEAR(rig.strip.GetTransform().Position().x, -50, kTolerance);
    ASSERT_EQ(rig.t->GetLog().Lines().size(), 1u);
    EXPECT_NE(rig.t->GetLog().Lines()[0].find("checkChildNo 3 names no piece of the strip (it has 3)"),
              std::string::npos);

    TestWorld t;
    SceneObject& bare = t->CreateObject("Bare");
    bare.AddComponent<Parallax>();
    t->CreateObject("NotAPiece", &bare);
    t.RunFrames(10);
    EXPECT_TRUE(t->GetLog().Lines().empty());
}

}  // namespace
}  // namespace plimble
