// How the rhymes look at their seams, measured on the pictures as drawn on a 1280x720 screen:
// every story hands the scene over with its people on the screen (the farmer's with all of
// them), a turn after the story looks like a turn, the character drawn where it was, not
// jumping aside, and one who passes another on the road passes in front or behind, on another
// row, never through them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "motion/Swipe.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "rhymes/RhymeDirector.h"

namespace plimble {
namespace {

using testing::TestWorld;

constexpr int kWidth = 1280, kHeight = 720;

// The pixel rectangle round every sprite drawn by the object and below it, or by the object
// alone when not `whole`.
std::optional<Rect> DrawnRect(World& world, const SceneObject& object, bool whole = true) {
    const Camera* camera = Camera::Main(world);
    std::optional<Rect> drawn;
    const std::vector<SpriteRenderer*> renderers =
        whole ? object.GetComponentsInChildren<SpriteRenderer>(false) : object.GetComponents<SpriteRenderer>();
    for (const SpriteRenderer* renderer : renderers) {
        if (!renderer->Enabled() || !renderer->sprite) continue;
        const Bounds box = renderer->WorldBounds();
        const Vector3 a = camera->WorldToScreenPoint(box.min), b = camera->WorldToScreenPoint(box.max);
        const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        if (!drawn) {
            drawn = r;
            continue;
        }
        const float x0 = std::min(drawn->x, r.x), y0 = std::min(drawn->y, r.y);
        const float x1 = std::max(drawn->x + drawn->width, r.x + r.width);
        const float y1 = std::max(drawn->y + drawn->height, r.y + r.height);
        drawn = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    return drawn;
}

bool OnScreen(const Rect& r) { return r.x >= 0 && r.y >= 0 && r.x + r.width <= kWidth && r.y + r.height <= kHeight; }

Vector2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// A rhyme loaded from its file on a 1280x720 screen, run to its hand-over.
struct StagedRhyme {
    explicit StagedRhyme(const std::string& scene) {
        t->GetInput().SetScreenSize(kWidth, kHeight);
        t->Scenes().LoadFileNow(std::string(PLIMBLE_ASSETS_DIR "/scenes/") + scene + ".json");
        auto directors = t->FindComponents<RhymeDirector>();
        if (!directors.empty()) director = directors.front();
    }
    void RunToHandOver() {
        while (director && !director->swipe->enableSwipe && t.Time() < 200) t.Frame();
        t.RunFrames(2);
    }
    void SwipeBy(float dx) {
        Finger({{0, {640 - dx / 2, 360}, TouchPhase::Began}});
        Finger({{0, {640 + dx / 2, 360}, TouchPhase::Moved}});
        Finger({{0, {640 + dx / 2, 360}, TouchPhase::Ended}});
        Finger({});
    }
    void Finger(std::vector<Touch> touches) {
        t->GetInput().SetTouches(std::move(touches));
        t.Frame();
    }
    // The objects at `paths`; a path ending in "/*" stands for each child of its object.
    std::vector<SceneObject*> Characters(const std::vector<std::string>& paths) {
        std::vector<SceneObject*> found;
        for (const std::string& path : paths) {
            if (path.ends_with("/*")) {
                if (SceneObject* group = t->Find(path.substr(0, path.size() - 2)))
                    for (size_t i = 0; i < group->ChildCount(); ++i) found.push_back(group->Child(i));
            } else if (SceneObject* one = t->Find(path)) {
                found.push_back(one);
            } else {
                ADD_FAILURE() << "no object " << path;
            }
        }
        return found;
    }

    TestWorld t{PLIMBLE_ASSETS_DIR};
    RhymeDirector* director = nullptr;
};

struct Cast {
    const char* scene;
    std::vector<std::string> characters;  // the main ones
};
void PrintTo(const Cast& cast, std::ostream* out) { *out << cast.scene; }

const Cast kCasts[] = {
    {"RhymesMary", {"Mary"}},
    {"RhymesABCSong", {"Scenery/Ground/Capitals/*", "Scenery/Ground/Smalls/*"}},
    {"RhymesSkipToMy", {"Mary"}},
    {"RhymesTisket", {"Mary", "ParkGround/Ground0/Boy", "ParkGround/Ground1/Boy"}},
    {"RhymesFarmerDell", {"Rig"}},
    {"RhymesMcDonald", {"McDonald"}},
    {"RhymesTwinkle", {"Star"}},
    {"RhymesRow", {"Boat"}},
    {"RhymesYankee", {"Yankee"}},
};

class RhymeCast : public ::testing::TestWithParam<Cast> {};

TEST_P(RhymeCast, AMainCharacterIsOnTheScreenWhenTheSongEnds) {
    StagedRhyme rhyme(GetParam().scene);
    ASSERT_NE(rhyme.director, nullptr);
    rhyme.RunToHandOver();
    ASSERT_TRUE(rhyme.director->swipe->enableSwipe);
    bool seen = false;
    for (SceneObject* character : rhyme.Characters(GetParam().characters)) {
        const std::optional<Rect> drawn = character->ActiveInHierarchy() ? DrawnRect(rhyme.t.world(), *character) : std::nullopt;
        seen = seen || (drawn && OnScreen(*drawn));
    }
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Rhymes, RhymeCast, ::testing::ValuesIn(kCasts),
                         [](const ::testing::TestParamInfo<Cast>& cast) { return std::string(cast.param.scene); });

TEST(FarmerInTheDell, EndsWithTheWholeCompanyOnTheScreen) {
    StagedRhyme rhyme("RhymesFarmerDell");
    rhyme.RunToHandOver();
    for (const char* path : {"Rig/Tractor", "Rig/Trailer/Wife", "Rig/Trailer/Child", "Rig/Trailer/Nurse",
                             "Rig/Trailer/Cow", "Rig/Trailer/Dog", "Rig/Trailer/Cat", "Rig/Trailer/Mouse"}) {
        SCOPED_TRACE(path);
        SceneObject* character = rhyme.t->Find(path);
        ASSERT_NE(character, nullptr);
        EXPECT_TRUE(character->ActiveInHierarchy());
        const std::optional<Rect> drawn = DrawnRect(rhyme.t.world(), *character);
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(OnScreen(*drawn)) << drawn->x << ", " << drawn->y << " size " << drawn->width << " x " << drawn->height;
    }
}

// The walking rhymes and what a turn must leave in place: the picture of the character's body
// (a tail or an oar swings to the other side, as it would), or the whole of a vehicle.
struct Walker {
    const char* scene;
    const char* character;  // what the director turns
    const char* body;       // what is measured
    bool whole;             // the body with all its parts
};
void PrintTo(const Walker& walker, std::ostream* out) { *out << walker.scene; }

const Walker kWalkers[] = {
    {"RhymesMary", "Mary", "Mary/Body", false},
    {"RhymesSkipToMy", "Mary", "Mary/Body", false},
    {"RhymesTisket", "Mary", "Mary/Body", false},
    {"RhymesFarmerDell", "Rig", "Rig", true},
    {"RhymesMcDonald", "McDonald", "McDonald/Body", false},
    {"RhymesTwinkle", "Star", "Star/Body", false},
    {"RhymesRow", "Boat", "Boat/Afloat/Bob/Hull", false},
    {"RhymesYankee", "Yankee", "Yankee/Body", false},
};

constexpr float kTurnSlack = 6;  // pixels: the step of a walk between two frames, no more

class RhymeTurn : public ::testing::TestWithParam<Walker> {};

TEST_P(RhymeTurn, TurningBackAndForthKeepsTheCharacterWhereItIsDrawn) {
    StagedRhyme rhyme(GetParam().scene);
    ASSERT_NE(rhyme.director, nullptr);
    rhyme.RunToHandOver();
    SceneObject* body = rhyme.t->Find(GetParam().body);
    ASSERT_NE(body, nullptr);
    const Vector3 facing = rhyme.t->Find(GetParam().character)->GetTransform().Right();
    rhyme.SwipeBy(-300);  // walking on, facing right
    rhyme.t.RunFrames(30);
    for (float swipe : {300.0f, -300.0f}) {  // a turn to face left, then one back
        SCOPED_TRACE(swipe > 0 ? "turning to face left" : "turning to face right");
        const std::optional<Rect> before = DrawnRect(rhyme.t.world(), *body, GetParam().whole);
        rhyme.SwipeBy(swipe);
        const std::optional<Rect> after = DrawnRect(rhyme.t.world(), *body, GetParam().whole);
        ASSERT_TRUE(before && after);
        const Vector2 from = Centre(*before), to = Centre(*after);
        EXPECT_LE(std::abs(to.x - from.x), kTurnSlack) << from.x << " to " << to.x;
        EXPECT_LE(std::abs(to.y - from.y), kTurnSlack) << from.y << " to " << to.y;
        rhyme.t.RunFrames(30);
    }
    EXPECT_NEAR(rhyme.t->Find(GetParam().character)->GetTransform().Right().x, facing.x, 1e-4) << "turned back";
}

INSTANTIATE_TEST_SUITE_P(Rhymes, RhymeTurn, ::testing::ValuesIn(kWalkers),
                         [](const ::testing::TestParamInfo<Walker>& walker) { return std::string(walker.param.scene); });

// Who passes whom on the road or the path, through the story and a walk after it; where the
// others must stay in view, the movers pass behind them.
struct Passing {
    const char* scene;
    std::vector<std::string> movers, others;
    bool moversBehind;
};
void PrintTo(const Passing& passing, std::ostream* out) { *out << passing.scene; }

const Passing kPassings[] = {
    {"RhymesMary", {"Traffic/Car", "Traffic/Van"}, {"Mary", "Lamb"}, true},
    {"RhymesTisket", {"Mary"}, {"ParkGround/Ground0/Boy", "ParkGround/Ground1/Boy", "ParkGround/Ground2/Boy"}, false},
};

constexpr float kRowGap = 16;       // pixels between the feet of two on different rows
constexpr double kSampleStep = 0.1;  // seconds

// The sorting orders of the sprites drawn by the object and below it, lowest and highest.
std::pair<int, int> Orders(const SceneObject& object) {
    std::pair<int, int> orders{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const SpriteRenderer* renderer : object.GetComponentsInChildren<SpriteRenderer>(false)) {
        orders.first = std::min(orders.first, renderer->sortingOrder);
        orders.second = std::max(orders.second, renderer->sortingOrder);
    }
    return orders;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class RhymePassing : public ::testing::TestWithParam<Passing> {};

TEST_P(RhymePassing, OneDrawnOverAnotherStandsOnANearerRowAndIsDrawnInFront) {
    const Passing& passing = GetParam();
    StagedRhyme rhyme(passing.scene);
    ASSERT_NE(rhyme.director, nullptr);
    const std::vector<SceneObject*> movers = rhyme.Characters(passing.movers);
    const std::vector<SceneObject*> others = rhyme.Characters(passing.others);
    // Each one's row: the lowest its feet have been drawn, so that a jump leaves it on its row.
    std::map<const SceneObject*, float> feet;
    const auto row = [&](const SceneObject& object, const Rect& drawn) {
        auto [at, fresh] = feet.emplace(&object, drawn.y);
        if (!fresh) at->second = std::min(at->second, drawn.y);
        return at->second;
    };
    std::string faults;
    const auto look = [&] {
        for (SceneObject* mover : movers)
            for (SceneObject* other : others) {
                if (!mover->ActiveInHierarchy() || !other->ActiveInHierarchy()) continue;
                const std::optional<Rect> a = DrawnRect(rhyme.t.world(), *mover), b = DrawnRect(rhyme.t.world(), *other);
                if (!a || !b) continue;
                const float moverRow = row(*mover, *a), otherRow = row(*other, *b);
                if (!Overlap(*a, *b)) continue;
                const bool moverNearer = moverRow < otherRow;  // feet lower on the screen
                const SceneObject& nearer = moverNearer ? *mover : *other;
                const SceneObject& farther = moverNearer ? *other : *mover;
                const bool rows = std::abs(moverRow - otherRow) >= kRowGap;
                const bool inFront = Orders(nearer).first > Orders(farther).second;
                const bool hides = passing.moversBehind && moverNearer;
                if ((!rows || !inFront || hides) && faults.size() < 600)
                    faults += "\n  at " + std::to_string(rhyme.t.Time()) + " s " + mover->Path() + " and " + other->Path() +
                              (rows ? "" : ": feet " + std::to_string(std::abs(moverRow - otherRow)) + " px apart") +
                              (inFront ? "" : ": " + nearer.Path() + " is drawn behind") +
                              (hides ? ": " + mover->Path() + " passes in front" : "");
            }
    };
    while (!rhyme.director->swipe->enableSwipe && rhyme.t.Time() < 200) {
        rhyme.t.RunUntil(rhyme.t.Time() + kSampleStep);
        look();
    }
    for (float swipe : {-300.0f, -300.0f, 300.0f}) {
        rhyme.SwipeBy(swipe);
        for (int i = 0; i < 30; ++i) {
            rhyme.t.RunUntil(rhyme.t.Time() + kSampleStep);
            look();
        }
    }
    EXPECT_TRUE(faults.empty()) << faults;
}

INSTANTIATE_TEST_SUITE_P(Rhymes, RhymePassing, ::testing::ValuesIn(kPassings),
                         [](const ::testing::TestParamInfo<Passing>& passing) { return std::string(passing.param.scene); });

}  // namespace
}  // namespace plimble
