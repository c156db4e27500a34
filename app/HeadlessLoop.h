#pragma once
// The headless frame loop: frames step by 1/fps of game time as fast as they can, scripted
// touches play, state dumps and screenshots are written when their time comes, and the run
// ends after --seconds, when the game quits, or on an error. No window and no sound device:
// screenshots are drawn by the software renderer into a picture of the --size, and with
// --sound-out the sound is mixed without a device into a WAV file (SoundRecording).

#include <memory>

#include "runner/CommandLine.h"
#include "runner/GameRun.h"

namespace plimble {

class World;
class SceneRenderer;
class SoftwareTarget;
class SoundRecording;

class HeadlessLoop {
public:
    HeadlessLoop(World& world, const Options& options);
    ~HeadlessLoop();
    // The exit code: 0, or 1 after an error (reported on standard error).
    int Run();

private:
    // Draws the frame once and writes it to every file.
    void TakeScreenshots(const std::vector<std::string>& files);

    World& world_;
    const Options& options_;
    GameRun run_;
    std::unique_ptr<SoftwareTarget> target_;  // made at the first screenshot
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<SoundRecording> recording_;  // with --sound-out
};

}  // namespace plimble
