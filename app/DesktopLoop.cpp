#include "app/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>

#include "app/WindowPresence.h"
#include "desktop/DesktopWindow.h"
#include "desktop/GameFolders.h"
#include "runner/GameSetup.h"
#include "sdl/SdlInput.h"
#include "sdl/SdlWindow.h"
#include "app/Instruments.h"
#include "sdl/LateAudioOutput.h"
#include "sdl/SceneRenderer.h"
#include "sdl/Screenshot.h"
#include "sdl/SdlAudioOutput.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AppQuit.h"
#include "platform/services/Services.h"

namespace plimble {

DesktopLoop::DesktopLoop(World& world, const Options& options, ScreenNotice& notice)
    : world_(world), options_(options), notice_(notice), run_(world, options) {}

int DesktopLoop::Run() {
    std::string error;
    std::unique_ptr<SdlWindow> window =
        OpenDesktopWindow({"Plimble", options_.width, options_.height, options_.fullscreen}, GameFolders::Own().iconFile, error);
    if (!window) {
        PrintError("plimble: " + error);
        return 1;
    }
    SceneRenderer renderer(window->Renderer(), BakedArtFolders(), UiFontFile());
    // Scene loads get their pictures decoded ahead while the renderer lives.
    struct LentPictures {
        Services& services;
        ~LentPictures() { services.pictures = nullptr; }
    } lent{world_.GetServices()};
    lent.services.pictures = &renderer.Pictures();
    auto opening = std::make_unique<LateAudioOutput>([](std::string& problem) -> std::unique_ptr<AudioOutput> {
        auto device = std::make_unique<SdlAudioOutput>(SdlAudioOutput::kDefaultKeptBytes, SdlAudioOutput::RenderHook{},
                                                       GameInstruments());
        if (device->HasDevice()) return device;
        problem = device->Problem();
        return nullptr;
    });
    LateAudioOutput& audio = *opening;
    world_.GetServices().audio = std::move(opening);
    // SDL's subsystems may not start and stop on two threads at once.
    struct SettledFirst {
        LateAudioOutput& audio;
        ~SettledFirst() { audio.WaitUntilSettled(); }
    } settledBeforeTheWindowCloses{audio};
    SdlInput input;
    WindowPresence presence(world_);
    if (!run_.Start()) return 1;

    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    auto now = [ticksPerSecond] { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(ticksPerSecond); };
    double time = 0;  // game seconds
    float delta = static_cast<float>(kFrameSeconds);
    double frameStart = now();
    bool isOpen = true;
    bool isFirstFrameShown = false;
    // Positions are turned into drawable pixels by the window's size as it is when they come.
    auto followWindow = [&] {
        const PixelSize points = window->WindowSize(), pixels = window->DrawableSize();
        input.SetScreen(points.width, points.height, pixels.width, pixels.height);
        return pixels;
    };
    followWindow();
    while (isOpen) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // The window's close is the game's to answer (through the grown-ups' gate); a quit
            // that comes without one (a signal, the session ending) is not.
            if (event.type == SDL_QUIT) isOpen = false;
            else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) world_.GetServices().quit->RequestClose();
            else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) window->ToggleFullscreen();
            else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                followWindow();
                renderer.Invalidate();
            } else if (event.type == SDL_WINDOWEVENT) {
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) renderer.Invalidate();
                presence.Handle(event.window);
            } else {
                input.Handle(event);
            }
        }
        if (!isOpen || run_.IsPastEnd(time) || run_.IsQuitRequested()) break;
        if (presence.IsAway()) {
            // No frame, and the clock stands still until the window is back.
            SDL_Delay(kAwayPollMilliseconds);
            frameStart = now();
            continue;
        }
        // Not before the first frame is on screen (see LateAudioOutput.h); once open, the device
        // takes what was asked meanwhile at once, not at the game's next sound.
        if (isFirstFrameShown && !audio.IsSettled()) audio.Open();

        // The picture is never squashed: the camera keeps its height and shows the width the
        // window's shape gives, so the engine lays out by the drawable's own size.
        const PixelSize pixels = followWindow();
        world_.GetInput().SetScreenSize(pixels.width, pixels.height);
        if (run_.HasInputScript()) {
            // The script plays the touches; the mouse is read and dropped.
            Input ignored;
            input.ApplyTo(ignored);
        } else {
            input.ApplyTo(world_.GetInput());
        }

        if (!run_.RunFrame(time, delta)) return 1;
        // A frame like the one on screen is neither drawn nor presented: a still screen costs
        // next to nothing. A screenshot reads the frame, so it is always drawn.
        const std::vector<std::string> shots = run_.TakeDueScreenshots(time);
        if (!shots.empty()) renderer.Invalidate();
        const bool isDrawn = renderer.DrawChanged(world_, &notice_);
        for (const std::string& file : shots)
            if (std::string failure = WriteRendererPng(window->Renderer(), file); !failure.empty()) run_.ReportWriteFailure(failure);
        if (isDrawn) window->Present();
        isFirstFrameShown = true;
        if (run_.IsQuitRequested()) break;

        // Presenting waits for the display where it can; otherwise wait out the frame here.
        const double frameEnd = frameStart + kFrameSeconds;
        const double left = frameEnd - now();
        if (left > 0) SDL_Delay(static_cast<Uint32>(left * 1000));
        const double next = now();
        delta = static_cast<float>(std::clamp(next - frameStart, 0.0, kMaxStepSeconds));
        time += delta;
        frameStart = next;
    }
    const std::vector<std::string> late = run_.Finish();
    if (!late.empty()) {
        renderer.Draw(world_, &notice_);
        for (const std::string& file : late)
            if (std::string failure = WriteRendererPng(window->Renderer(), file); !failure.empty()) run_.ReportWriteFailure(failure);
    }
    return run_.ExitCode();
}

}  // namespace plimble
