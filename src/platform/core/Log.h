#pragma once
// The game's log. Each line is "<game seconds, 3 decimals> <message>"; the message is
// exactly what the component logged. Lines the engine adds about itself start with
// "[engine] ", outside-world services use "[system] ", "[web] " and the like.
//
// A message often carries outside text (an object's name, a settings key, an address), so
// every message, on the log and on the console alike, is made one line of well-formed UTF-8:
// ill-formed bytes become U+FFFD, control characters are written out (a line break as \n,
// see EscapeControls), and a message longer than kMaxMessageBytes is cut at a character
// boundary and ends in kCutMarker. A message that needs none of this stands exactly as given.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plimble {

class SceneObject;

class Log {
public:
    static constexpr size_t kMaxMessageBytes = 4096;
    static constexpr std::string_view kCutMarker = " [cut]";

    using Sink = std::function<void(const std::string& line)>;

    // Where lines go: a file, standard output, a test's buffer. Without a sink lines are kept
    // in memory only (see Lines()).
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    void SetClock(double seconds) { now_ = seconds; }
    void SetKeepLines(bool keep) { keep_ = keep; }

    void Write(std::string_view message);
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
    // Messages written as errors (LogError) so far: a run whose log holds any says so in its
    // exit status.
    void CountError() { ++errors_; }
    [[nodiscard]] size_t Errors() const { return errors_; }

    // The console: lines for the person running the game that may differ between runs that
    // are otherwise the same (where the data folder is), so they stay out of the game log,
    // which two runs with the same arguments must write byte for byte. Standard error by
    // default; tests read them back.
    void SetConsoleSink(Sink sink) { consoleSink_ = std::move(sink); }
    void WriteConsole(std::string_view message);
    [[nodiscard]] const std::vector<std::string>& ConsoleLines() const { return consoleLines_; }
    void ClearLines() { lines_.clear(); }
    [[nodiscard]] static std::string FormatLine(double seconds, std::string_view message);
    // The message as a log line carries it (see above).
    [[nodiscard]] static std::string SafeMessage(std::string_view message);

private:
    Sink sink_;
    double now_ = 0;
    bool keep_ = true;
    size_t errors_ = 0;
    std::vector<std::string> lines_;
    Sink consoleSink_;
    std::vector<std::string> consoleLines_;
};

// Writes to the current World's log (or standard error when no World exists).
void LogLine(std::string_view message);
// Writes to the current World's console (see Log::WriteConsole).
void LogConsole(std::string_view message);
// Writes one line to standard error, made safe as a log message is: the one way the game
// prints there (refusals of the command line, a run's failure, the asset check's findings),
// and in the browser the way to the page's console.
void PrintError(std::string_view message);
// An error about an object: the message stands as given; the object's path goes to
// standard error so the log line stays exactly what the component said.
void LogError(std::string_view message, const SceneObject* context = nullptr);
// A warning from the engine: "[engine] warning: <message>".
void LogWarning(std::string_view message);

}  // namespace plimble
