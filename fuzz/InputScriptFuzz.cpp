// Fuzzes the input script: any text is either refused with an InputScriptError or played
// for a few seconds of frames, and what it plays must still be something a screen reports.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runner/InputScript.h"
#include "runner/InputScriptPlayer.h"

namespace {

constexpr int kFps = 60;
constexpr int kFrames = 5 * kFps;  // a few seconds: enough for most events of a short script to begin and end

// A broken promise of the player, made a crash so that the fuzzer keeps the input.
void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plimble;
    InputScript script;
    try {
        script = ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const InputScriptError&) {
        return 0;
    }
    InputScriptPlayer player(std::move(script), [](const std::string&) { return InputScriptPlayer::Aim{Vector2(320, 240), {}}; });
    double time = 0;
    for (int i = 0; i < kFrames; ++i, time += 1.0 / kFps) {
        InputFrame frame = player.Step(time);
        Require(frame.touches.size() <= static_cast<size_t>(kMaxScriptFingers));
        for (size_t a = 0; a < frame.touches.size(); ++a) {
            const Touch& t = frame.touches[a];
            Require(std::isfinite(t.position.x) && std::isfinite(t.position.y));
            Require(t.fingerId >= 0 && t.fingerId < kMaxScriptFingers);
            for (size_t b = a + 1; b < frame.touches.size(); ++b) Require(frame.touches[b].fingerId != t.fingerId);
        }
        Require(!frame.mousePressed || frame.mouseHeld);
    }
    return 0;
}
