#include "platform/core/Log.h"

#include <cstdio>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace plimble {

std::string Log::FormatLine(double seconds, std::string_view message) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", seconds);
    std::string line(stamp);
    line.append(message);
    return line;
}

void Log::Write(std::string_view message) {
    std::string line = FormatLine(now_, message);
    if (sink_) sink_(line);
    if (keep_) lines_.push_back(std::move(line));
}

void Log::WriteConsole(std::string_view message) {
    std::string line(message);
    if (consoleSink_) {
        consoleSink_(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (keep_) consoleLines_.push_back(std::move(line));
}

void LogConsole(std::string_view message) {
    if (World* w = World::Current()) {
        w->GetLog().WriteConsole(message);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
}

void LogLine(std::string_view message) {
    if (World* w = World::Current()) {
        w->GetLog().Write(message);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
}

void LogError(std::string_view message, const SceneObject* context) {
    LogLine(message);
    if (context) std::fprintf(stderr, "error at %s: %.*s\n", context->Path().c_str(),
                              static_cast<int>(message.size()), message.data());
}

void LogWarning(std::string_view message) {
    std::string line = "[engine] warning: ";
    line.append(message);
    LogLine(line);
}

}  // namespace plimble
