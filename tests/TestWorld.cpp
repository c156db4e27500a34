/*
 * Builds a World for a test and derives its time from a frame count, not from a real clock.
 */
#include "TestWorld.h"

#include "platform/content/Assets.h"
#include "platform/content/ComponentType.h"
#include "platform/services/Services.h"

namespace plimble::testing {

TestWorld::TestWorld(std::string assetsDir, unsigned seed) : world_(seed) {
    RegisterTestComponents();
    world_.GetLog().SetSink(nullptr);
    world_.GetServices().assets = std::make_shared<Assets>(std::move(assetsDir), std::make_shared<FileAssetReader>());
}

void TestWorld::Frame() {
    // The count starts at -1, so the first frame runs at time 0.
    ++frame_;
    world_.RunFrame(static_cast<double>(frame_) / fps_, 1.0f / static_cast<float>(fps_));
}

// At 60 frames a second, RunUntil(1) on a new world runs 61 frames, numbers 0 to 60.
void TestWorld::RunUntil(double seconds) {
    while (static_cast<double>(frame_ + 1) / fps_ <= seconds + 1e-6) Frame();
}

void TestWorld::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

}  // namespace plimble::testing
