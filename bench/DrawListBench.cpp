// Building one frame's draw list, which the renderer and the pointer share: the scene of
// BM_Draw500Sprites without the drawing. Figures and goals are in bench/README.md.

#include <benchmark/benchmark.h>

#include "game/Game.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/view/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace plimble {
namespace {

void BM_DrawList500Sprites(benchmark::State& state) {
    game::RegisterAllComponents();
    World world(7);
    world.GetLog().SetSink(nullptr);
    world.GetLog().SetKeepLines(false);
    world.GetInput().SetScreenSize(1280, 720);
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
    // Half the view's height: at 1280x720 the half width is 3.6 * 1280 / 720 = 6.4, so the ranges
    // below keep each tile's position within the view.
    cameraObject.AddComponent<Camera>().orthographicSize = 3.6f;
    auto sprite = std::make_shared<Sprite>();
    // Drawn from the world's generator, seeded with 7 above, so the layout does not vary by chance
    // between runs.
    Random& random = world.GetRandom();
    for (int i = 0; i < 500; ++i) {
        SceneObject& o = world.CreateObject("Tile");
        auto& renderer = o.AddComponent<SpriteRenderer>();
        renderer.sprite = sprite;
        // Orders cycle 0 to 6, so creation order is not sorted order and the list has layers to
        // sort.
        renderer.sortingOrder = i % 7;
        o.GetTransform().SetLocalPosition({random.Range(-6.4f, 6.4f), random.Range(-3.6f, 3.6f), 0});
    }
    // One frame runs before timing starts; the loop then builds from an unchanging world, and no
    // frame's cost is counted.
    world.RunFrame(0, 1 / 60.0f);

    DrawList list;
    for (auto _ : state) {
        list.Build(world);
        benchmark::DoNotOptimize(list.Items().data());
    }
    state.counters["items"] = static_cast<double>(list.Items().size());
}
BENCHMARK(BM_DrawList500Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plimble
