/*
 * Runs the game on a clock counted in frames instead of read from the machine. Each turn of the
 * loop runs one frame, mixes its sound if a recording was asked for, then writes the screenshots
 * due. The drawing target is made only when a screenshot first needs it.
 */
#include "app/HeadlessLoop.h"

#include <cstdio>

#include "app/Instruments.h"
#include "app/SoundRecording.h"
#include "runner/GameSetup.h"
#include "sdl/SdlAudioOutput.h"
#include "sdl/SceneRenderer.h"
#include "sdl/Screenshot.h"
#include "sdl/SoftwareTarget.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"

namespace plimble {

HeadlessLoop::HeadlessLoop(World& world, const Options& options) : world_(world), options_(options), run_(world, options) {
    if (options.soundOut.empty()) return;
    auto output = SdlAudioOutput::Offline(GameInstruments());
    // Made before the move, which leaves `output` empty. The recording keeps a reference, so the
    // output in the services must outlive its last MixUntil().
    recording_ = std::make_unique<SoundRecording>(options.soundOut, *output);
    world.GetServices().audio = std::move(output);
}

// Defined here because the header only declares the types its unique_ptr members delete.
HeadlessLoop::~HeadlessLoop() = default;

int HeadlessLoop::Run() {
    if (recording_ && !recording_->Problem().empty()) {
        std::fprintf(stderr, "plimble: %s\n", recording_->Problem().c_str());
        return 1;
    }
    if (!run_.Start()) return 1;
    const double fps = options_.fps;
    const float delta = 1.0f / static_cast<float>(fps);
    for (long long frame = 0;; ++frame) {
        // Divided afresh from the frame number, so rounding does not add up: at 60 fps frame 90 is
        // at 1.5.
        const double time = static_cast<double>(frame) / fps;
        if (run_.IsPastEnd(time)) break;
        if (!run_.RunFrame(time, delta)) return 1;
        // `frame + 1` is the end of this frame: frame 0 at 60 fps asks for the first 1/60 second.
        if (recording_) recording_->MixUntil(frame + 1, options_.fps);
        TakeScreenshots(run_.TakeDueScreenshots(time));
        if (run_.IsQuitRequested()) break;
    }
    TakeScreenshots(run_.Finish());
    if (recording_)
        if (std::string failure = recording_->Close(); !failure.empty()) run_.ReportWriteFailure(failure);
    return run_.ExitCode();
}

void HeadlessLoop::TakeScreenshots(const std::vector<std::string>& files) {
    if (files.empty()) return;
    if (!target_) {
        target_ = std::make_unique<SoftwareTarget>(options_.width, options_.height);
        if (target_->IsReady()) renderer_ = std::make_unique<SceneRenderer>(target_->Renderer(), BakedArtFolders(), UiFontFile());
    }
    // A target that was not ready is kept and not tried again, so each later screenshot reports
    // the same error.
    if (!renderer_) {
        for (const auto& file : files) run_.ReportWriteFailure("cannot take the screenshot " + file + ": " + target_->Error());
        return;
    }
    renderer_->Draw(world_);
    for (const auto& file : files)
        if (std::string error = WritePng(target_->Surface(), file); !error.empty()) run_.ReportWriteFailure(error);
}

}  // namespace plimble
