#pragma once
// The headless frame loop: frames step by 1/fps of game time as fast as they can, scripted
// touches play, state dumps are written when their time comes, and the run ends after
// --seconds, when the game quits, or on an error.

#include <memory>
#include <vector>

#include "CommandLine.h"

namespace plimble {

class World;
class InputScriptPlayer;

class HeadlessLoop {
public:
    HeadlessLoop(World& world, const Options& options);
    ~HeadlessLoop();
    // The exit code: 0, or 1 after an error (reported on standard error).
    int Run();

private:
    bool Start();
    void WriteDue(double time, bool all);

    World& world_;
    const Options& options_;
    std::unique_ptr<InputScriptPlayer> input_;
    std::vector<TimedFile> dumps_;
    int targetScene_ = -1;
};

}  // namespace plimble
