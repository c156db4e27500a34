// Nothing a child taps lies under the banner: in every rhyme and puzzle scene, at every screen
// shape from 4:3 to 20:9, every control and every tappable object on the screen stays clear of
// the scene's banner, and no tappable object passes under a way out (the gate's buttons), sampled every second
// through the story and a while after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "ads/AdmobIntegration.h"
#include "menus/PressandHold.h"
#include "core/SceneIndex.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/inspect/ScreenRect.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdSdk.h"
#include "platform/ui/UIRect.h"

namespace plimble {
namespace {

using testing::TestWorld;

bool Overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: with a at
    // y 0 and height 50 and b at y 50, 50 < 50 is false and b counts as clear.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Whether a finger on the object does something: a tap or press handler on a UI element or
// with a collider that is on.
bool Tappable(const SceneObject& object) {
    const auto* collider = object.GetComponent<Collider2D>();
    // A UI element needs no collider to be touched; anything else needs one that is switched on,
    // so an object whose collider is off at this moment is left out of this sample.
    if (!object.GetComponent<UIRect>() && (!collider || !collider->Enabled())) return false;
    for (const auto& component : object.Components()) {
        const auto* handler = dynamic_cast<const PointerHandler*>(component.get());
        // HandledPointerEvents is a bit mask, so one shared bit with tap or press is enough; a
        // handler of other events alone does not count.
        if (handler && (handler->HandledPointerEvents() & (kTap | kPress))) return true;
    }
    return false;
}

std::string List(const std::map<std::string, std::pair<double, Rect>>& found) {
    std::ostringstream list;
    for (const auto& [path, seen] : found)
        list << "\n  " << path << " at " << seen.first << " s: " << seen.second.x << ", " << seen.second.y << " size "
             << seen.second.width << " x " << seen.second.height;
    return list.str();
}

struct Shape {
    int width, height;
};
// The ratios are 4:3, 16:9 and twice 20:9. The last two differ only in pixel count, which shows up
// a banner or layout that does not scale with the screen.
constexpr Shape kShapes[] = {{1024, 768}, {1280, 720}, {1600, 720}, {2400, 1080}};
// With samples at 0, 1, 2 and so on up to and including 190, each shape is looked at 191 times.
constexpr double kSeconds = 190;  // past the longest story's hand-over

struct Scene {
    const char* name;
    SceneIndex index;
};
// GoogleTest finds this by argument-dependent lookup and prints the scene's name in a failure
// instead of the bytes of the struct.
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class BannerClearance : public ::testing::TestWithParam<Scene> {};

TEST_P(BannerClearance, NoControlOrTappableObjectLiesUnderTheBanner) {
    // The name serves twice: it is the scene's file name without .json, and the suffix of the
    // test's own name.
    const std::string scene = GetParam().name;
    const BannerPlacement placement = AdmobIntegration::BannerFor(GetParam().index);
    for (const Shape shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        TestWorld t{PLIMBLE_ASSETS_DIR};
        t.SetFps(10);
        // Set before the scene is loaded, so that nothing in it starts out with another screen
        // size.
        t->GetInput().SetScreenSize(shape.width, shape.height);
        t->Scenes().LoadFileNow(std::string(PLIMBLE_ASSETS_DIR "/scenes/") + scene + ".json");
        const Rect banner = BannerRect({placement.size, placement.edge}, shape.width, shape.height);
        const Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
        std::map<std::string, std::pair<double, Rect>> under;  // each object's first time there
        std::map<std::string, std::pair<double, Rect>> underControl;
        for (double at = 0; at <= kSeconds; at += 1) {
            t.RunUntil(at);
            std::vector<Rect> controls;
            std::vector<std::pair<std::string, Rect>> props;
            // One walk gathers controls and props, and they are compared only after it, because a
            // prop may be visited before the control it lies under.
            t->ForEachObject([&](SceneObject& object) {
                if (!object.ActiveInHierarchy() || !Tappable(object)) return;
                const std::optional<Rect> rect = ScreenRectOf(t.world(), object);
                // An object without a rectangle, or wholly off the screen, cannot be touched, so
                // it is skipped even if it would meet the banner or a control later; later samples
                // catch it then.
                if (!rect || !Overlaps(*rect, screen)) return;
                // A UI element without PressandHold lands in neither list, but the banner check
                // below still covers it.
                if (object.GetComponent<PressandHold>()) controls.push_back(*rect);
                else if (!object.GetComponent<UIRect>()) props.emplace_back(object.Path(), *rect);
                // Only the first meeting is kept, so the report gives the second at which the
                // trouble starts and not one entry per sample.
                if (Overlaps(*rect, banner) && !under.count(object.Path())) under[object.Path()] = {at, *rect};
            });
            for (const auto& [path, rect] : props)
                for (const Rect& control : controls)
                    if (Overlaps(rect, control) && !underControl.count(path)) underControl[path] = {at, rect};
        }
        // EXPECT and not ASSERT, so that one run reports both kinds of overlap and goes on to the
        // remaining shapes.
        EXPECT_TRUE(under.empty()) << "under the banner:" << List(under);
        EXPECT_TRUE(underControl.empty()) << "under a control:" << List(underControl);
    }
}

const Scene kScenes[] = {
    Scene{"RhymesABCSong", SceneIndex::RhymesABCSong},
    Scene{"RhymesTwinkle", SceneIndex::RhymesTwinkle},
    Scene{"RhymesMary", SceneIndex::RhymesMary},
    Scene{"RhymesRow", SceneIndex::RhymesRow},
    Scene{"RhymesTisket", SceneIndex::RhymesTisket},
    Scene{"RhymesSkipToMy", SceneIndex::RhymesSkipToMy},
    Scene{"RhymesFarmerDell", SceneIndex::RhymesFarmerDell},
    Scene{"RhymesMcDonald", SceneIndex::RhymesMcDonald},
    Scene{"RhymesYankee", SceneIndex::RhymesYankee},
    Scene{"PuzzlesTwinkle", SceneIndex::PuzzlesTwinkle},
    Scene{"PuzzlesSkipToMy", SceneIndex::PuzzlesSkipToMy},
    Scene{"PuzzlesRow", SceneIndex::PuzzlesRow},
    Scene{"PuzzlesTisket", SceneIndex::PuzzlesTisket},
    Scene{"PuzzlesMary", SceneIndex::PuzzlesMary},
    Scene{"PuzzlesFarmerDell", SceneIndex::PuzzlesFarmerDell},
    Scene{"PuzzlesMcDonald", SceneIndex::PuzzlesMcDonald},
    Scene{"PuzzlesYankee", SceneIndex::PuzzlesYankee},
    Scene{"PuzzlesABCSong", SceneIndex::PuzzlesABCSong},
};

// Names each case after its scene, as in Scenes/BannerClearance.(test)/RhymesRow. GoogleTest
// accepts only letters, digits and underscores there and wants each name once, which binds the
// entries of kScenes.
INSTANTIATE_TEST_SUITE_P(Scenes, BannerClearance, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plimble
