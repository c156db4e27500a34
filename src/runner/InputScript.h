#pragma once
// Scripted touches for headless runs (--input FILE). One event a line, at a game time:
//
//   1.0  tap 640 360
//   2.5  tap @Canvas/Menu/Tile3          # the centre of an object, found when the tap begins
//   3.0  doubletap @Mary
//   4.0  swipe 900 400 500 400 0.2       # from, to, seconds
//   6.0  drag @Stickers/Cow @Shadows/Cow 0.8
//   9.0  hold @Canvas/ExitButton 2.2
//   12.0 touches 2 600 300 700 300 0.5   # two fingers down together for 0.5 s
//   15.0 close                           # the window's close request (its close button)
//
// Points are pixels with the origin at the bottom left, or "@" and an object's path. Fields
// are separated by any whitespace, "#" starts a comment anywhere, blank lines are allowed.
// The script comes from outside: every field is checked here, once, and a bad line is an
// InputScriptError "FILE:LINE: what was expected, got what". Events may be written in any
// time order; they come out sorted by time, keeping the file's order for equal times.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace plimble {

struct InputScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int kMaxScriptFingers = 10;  // down at once, in one event or overlapping ones: what touch screens track

enum class InputVerb { Tap, DoubleTap, Swipe, Drag, Hold, Touches, Close };

// A pixel position, or an object whose centre is looked up when the event's finger begins.
struct ScriptPoint {
    Vector2 pixels;    // when path is empty
    std::string path;  // without the "@"
    [[nodiscard]] bool IsObject() const { return !path.empty(); }
};

struct InputEvent {
    size_t line = 0;   // in the script file, from 1, for errors
    double time = 0;   // game seconds, finite and >= 0
    InputVerb verb = InputVerb::Tap;
    // tap, doubletap, hold: one point; swipe, drag: from and to; touches: one per finger;
    // close: none.
    std::vector<ScriptPoint> points;
    double seconds = 0;  // swipe, drag, hold, touches: how long the fingers stay down
};

struct InputScript {
    std::string file;  // as given, for errors
    std::vector<InputEvent> events;  // by time
};

// Throws InputScriptError naming `file` and the line.
[[nodiscard]] InputScript ParseInputScript(std::string_view text, std::string file);
// Reads and parses the file; a file that is not a regular one of bounded size (see RunFiles.h)
// or cannot be read is an InputScriptError too.
[[nodiscard]] InputScript LoadInputScript(const std::string& path);

}  // namespace plimble
