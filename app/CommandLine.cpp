/*
 * Turns the argument list into an Options value and holds the help text. ParseCommandLine() walks
 * the list once; the small parsers convert a value or throw CommandLineError naming the flag and
 * the text. No file is opened here, so a path is only stored. The caller gets either the finished
 * Options or the first error met.
 */
#include "CommandLine.h"

#include <cstdlib>

namespace plimble {

// Nothing ties this text to the chain in ParseCommandLine(): an option added there has to be added
// here by hand.
const char* Usage() {
    return "usage: plimble [options]\n"
           "  --headless          no window, no sound device; frames step by 1/fps as fast as possible\n"
           "  --fullscreen        start in full screen (F11 toggles)\n"
           "  --seconds T         stop after T seconds of game time (headless default: until the app quits)\n"
           "  --fps N             frame rate of headless stepping (default 60)\n"
           "  --seed N            seed of every random draw\n"
           "  --scene NAME        after the home screen's first frame go to the catalogue scene NAME\n"
           "  --scene-file FILE   the same with a scene file outside the catalogue\n"
           "  --data-dir DIR      the persistent data folder\n"
           "  --settings FILE     settings overriding assets/settings.json\n"
           "  --input FILE        scripted touches\n"
           "  --log FILE          every log line as \"<game seconds, 3 decimals> <message>\"\n"
           "  --dump-state T:FILE the whole object tree and the components' fields as JSON at time T\n"
           "  --screenshot T:FILE.png  what the player sees at time T (works headless)\n"
           "  --size WxH          screen size in pixels (default 1280x720)\n"
           "  --offline           the internet is reported unreachable\n"
           "  --check-assets      validate every scene and template, then exit\n"
           "  --assets DIR        the assets folder (default: the game's own)\n"
           "  --help              this text\n";
}

namespace {

double ParseNumber(const std::string& flag, const std::string& text) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod leaves `end` at the first character it cannot use, so "2.5s" stops at the s and is
    // refused. Empty text needs its own test: `end` is then at the terminator and the 0 would
    // pass.
    if (text.empty() || *end != '\0' || v < 0) throw CommandLineError{flag + " needs a number of 0 or more, got \"" + text + "\""};
    return v;
}

long ParseInteger(const std::string& flag, const std::string& text, long min) {
    char* end = nullptr;
    // Base 10 is fixed, so "010" is ten, and "60.5" stops at the dot and is refused.
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < min)
        throw CommandLineError{flag + " needs a whole number of " + std::to_string(min) + " or more, got \"" + text + "\""};
    return v;
}

TimedFile ParseTimedFile(const std::string& flag, const std::string& text) {
    // The first colon splits, so the file name may hold others. "2.5:a.json" gives 2.5 and a.json;
    // "2.5:" has no file and is refused here, ":a.json" has no time and is refused by
    // ParseNumber().
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size())
        throw CommandLineError{flag + " needs TIME:FILE, got \"" + text + "\""};
    return {ParseNumber(flag, text.substr(0, colon)), text.substr(colon + 1)};
}

}  // namespace

Options ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value, so the loop does not read it as an option next. `a` stays
        // bound to the flag, which the errors name.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw CommandLineError{a + " needs a value"};
            return args[++i];
        };
        // A repeated option overwrites its earlier value, except --dump-state and --screenshot,
        // which collect every one given.
        if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--seconds") o.seconds = ParseNumber(a, value());
        else if (a == "--fps") o.fps = static_cast<int>(ParseInteger(a, value(), 1));
        else if (a == "--seed") o.seed = static_cast<unsigned>(ParseInteger(a, value(), 0));
        else if (a == "--scene") o.scene = value();
        else if (a == "--scene-file") o.sceneFile = value();
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--settings") o.settingsFile = value();
        else if (a == "--input") o.inputFile = value();
        else if (a == "--log") o.logFile = value();
        else if (a == "--assets") o.assetsDir = value();
        else if (a == "--dump-state") o.dumps.push_back(ParseTimedFile(a, value()));
        else if (a == "--screenshot") o.screenshots.push_back(ParseTimedFile(a, value()));
        else if (a == "--offline") o.offline = true;
        else if (a == "--check-assets") o.checkAssets = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--size") {
            const std::string& v = value();
            // "1280x720" splits at index 4 into 1280 and 720. A missing side, as in "x720",
            // reaches ParseInteger() as empty text and is refused.
            size_t x = v.find('x');
            if (x == std::string::npos) throw CommandLineError{"--size needs WxH, got \"" + v + "\""};
            o.width = static_cast<int>(ParseInteger(a, v.substr(0, x), 1));
            o.height = static_cast<int>(ParseInteger(a, v.substr(x + 1), 1));
        } else {
            throw CommandLineError{"unknown option \"" + a + "\""};
        }
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (!o.scene.empty() && !o.sceneFile.empty()) throw CommandLineError{"give --scene or --scene-file, not both"};
    return o;
}

}  // namespace plimble
