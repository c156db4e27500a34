/*
 * Turns messages into single clean lines and hands them to a sink, a kept list, or both. LogLine
 * and LogConsole use the current World's log and fall back to standard error when there is none.
 * Both routes pass through SafeMessage; game log lines also get a time stamp from the clock last
 * set.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/core/SceneObject.h"
#include "platform/core/Text.h"
#include "platform/core/World.h"

namespace plimble {

namespace {

// The cast matters where char is signed: bytes from 0x80 up would otherwise compare as negative.
// Empty text counts as plain.
bool IsPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        auto b = static_cast<uint8_t>(c);
        return b >= 0x20 && b < 0x7F;
    });
}

void PrintToStderr(std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }

}  // namespace

void PrintError(std::string_view message) { PrintToStderr(Log::SafeMessage(message)); }

std::string Log::SafeMessage(std::string_view message) {
    if (message.size() <= kMaxMessageBytes && IsPlainAscii(message)) return std::string(message);
    // Cut before escaping too, so that a huge message costs no more than a long one.
    std::string_view head = CutAtCharacter(message, kMaxMessageBytes);
    std::string safe = EscapeControls(ValidUtf8(head));
    bool cut = head.size() < message.size();
    // Escaping can lengthen the text: 4096 line breaks become 8192 bytes, cut back to 4096 here.
    // The 6-byte marker comes on top of the limit.
    if (safe.size() > kMaxMessageBytes) {
        safe.resize(CutAtCharacter(safe, kMaxMessageBytes).size());
        cut = true;
    }
    if (cut) safe += kCutMarker;
    return safe;
}

std::string Log::FormatLine(double seconds, std::string_view message) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", seconds);
    std::string line(stamp);
    line.append(SafeMessage(message));
    return line;
}

void Log::Write(std::string_view message) {
    std::string line = FormatLine(now_, message);
    if (sink_) sink_(line);
    // Kept last, since the move gives away the string the sink has to read.
    if (keep_) lines_.push_back(std::move(line));
}

void Log::WriteConsole(std::string_view message) {
    std::string line = SafeMessage(message);
    if (consoleSink_) {
        consoleSink_(line);
    } else {
        PrintToStderr(line);
    }
    if (keep_) consoleLines_.push_back(std::move(line));
}

void LogConsole(std::string_view message) {
    if (World* w = World::Current()) {
        w->GetLog().WriteConsole(message);
    } else {
        PrintError(message);
    }
}

void LogLine(std::string_view message) {
    if (World* w = World::Current()) {
        w->GetLog().Write(message);
    } else {
        PrintError(message);
    }
}

// The error is counted only when a World exists; without one the message still reaches standard
// error.
void LogError(std::string_view message, const SceneObject* context) {
    LogLine(message);
    if (World* w = World::Current()) w->GetLog().CountError();
    if (context) PrintError("error at " + context->Path() + ": " + std::string(message));
}

void LogWarning(std::string_view message) {
    std::string line = "[engine] warning: ";
    line.append(message);
    LogLine(line);
}

}  // namespace plimble
