#pragma once
// The monkey soak: the whole game, headless as `plimble --headless --offline` runs it, played
// for a stretch of game time by a walk through every scene's own controls (Walker.h) and,
// in every scene it reaches, a random child at a high rate (Monkey.h), with the game's
// invariants checked every frame (Invariants.h). Leaving the game from the home screen
// launches it again on the same data folder, and the record must have been kept.
//
// Everything is seeded: the same seed and seconds play the same run. Each scene the walk
// reaches is first played by the monkey for a while, then walked on from; the walk must reach
// its next scene within kReachSeconds of walking, so every scene stays reachable. Frames come
// at 60 a second with a long one now and then, as a phone gives them; most launches find the
// maker's server (served in-process, on the game clock), and interstitials load quickly, so
// that the in-house ad, the more-apps link and the full-screen ads all come up.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Invariants.h"
#include "Monkey.h"
#include "TouchScreen.h"
#include "Walker.h"
#include "core/GameData.h"

namespace plimble::soak {

constexpr double kReachSeconds = 300;  // of walking, to the next scene of the walk
constexpr int kFps = 60;
constexpr float kHitchChance = 0.002f;  // of a frame being long, 0.05 to 0.4 s

class Soak {
public:
    // `dataFolder` must be an empty folder of the soak's own.
    Soak(uint32_t seed, double seconds, std::string dataFolder);
    ~Soak();
    // Plays the run and prints its figures; 0 when every invariant held, 1 after the first
    // broken one (said on a line of its own, "soak: FAILED ...").
    int Run();

    [[nodiscard]] const std::string& Failure() const { return failure_; }

private:
    struct Launch;
    enum class Phase { Play, Walk };

    bool StartLaunch();
    void Relaunch();
    void Arrive(int scene);
    void PlayInput();
    [[nodiscard]] double StayFor(int scene);
    void Fail(const std::string& what);
    void OnLogLine(const std::string& line);
    void PrintFigures(double wallSeconds) const;
    [[nodiscard]] std::string SceneName(int scene) const;

    uint32_t seed_;
    double seconds_;
    std::string dataFolder_;
    std::unique_ptr<Launch> launch_;
    TouchScreen screen_;
    Monkey monkey_;
    Walker walker_;
    Invariants invariants_;
    std::string failure_;

    double now_ = 0;             // game seconds of the soak's clock, across launches
    float delta_ = 1.0f / kFps;  // of the frame under way
    Phase phase_ = Phase::Play;
    double playUntil_ = 0;
    double nextGesture_ = 0;
    double walkReadyAt_ = 0;
    double walkSeconds_ = 0;  // spent walking toward the walk's target
    int scene_ = -1;
    std::optional<GameData> expectedRecord_;  // after the first frame of a relaunch

    // Figures.
    std::vector<std::string> catalogue_;
    std::vector<int> visits_;
    std::vector<int> plays_;  // arrivals where the walk was going, where the monkey plays
    std::array<long long, kGestureKinds> gestures_{};
    std::array<long long, kWalkSteps> steps_{};
    long long refused_ = 0;  // gestures that would have put more than kMaxFingers down
    long long frames_ = 0;
    int launches_ = 0;
    double longestFrame_ = 0;  // wall seconds
    double longestFrameAt_ = 0;
    std::string longestFrameScene_;
    std::deque<std::string> lastLines_;  // of the log, for a failure
};

}  // namespace plimble::soak
