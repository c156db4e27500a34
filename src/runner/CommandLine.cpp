/*
 * Turns the argument list into Options in one pass from left to right, throwing CommandLineError
 * at the first argument it cannot accept. A flag either sets a switch or takes the argument after
 * it, through lambdas that move the loop's index on. Numbers and times then go through parsers
 * that take a text only when all of it is read and the value is in range. Rules that tie two flags
 * together are tested after the loop, so the order of the flags does not matter.
 */
#include "runner/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>

namespace plimble {

namespace {

// Usage() spells these limits out as plain text, so a change to one of them needs the same change
// there.
constexpr int64_t kMaxSeconds = 1000000;  // of game time, about 11 days: far beyond any run a tool makes
constexpr int64_t kMaxFps = 1000;         // headless frames a game second
// At the limit a picture is 8192 * 8192 * 4 = 268435456 bytes, which still fits a signed 32-bit
// int.
constexpr int64_t kMaxScreenSide = 8192;  // pixels; a screenshot's picture is side times side times 4 bytes
// The largest value Options::seed can hold, so the cast in ParseCommandLine loses nothing.
constexpr int64_t kMaxSeed = UINT32_MAX;

}  // namespace

const char* Usage() {
    return "usage: plimble [options]\n"
           "  --headless          no window, no sound device; frames step by 1/fps as fast as possible\n"
           "  --fullscreen        start in full screen (F11 toggles)\n"
           "  --seconds T         stop after T seconds of game time, 0 to 1000000 (headless default: until the app quits)\n"
           "  --fps N             frame rate of headless stepping, 1 to 1000 (default 60)\n"
           "  --seed N            seed of every random draw, 0 to 4294967295\n"
           "  --scene NAME        after the home screen's first frame go to the catalogue scene NAME\n"
           "  --scene-file FILE   the same with a scene file outside the catalogue\n"
           "  --data-dir DIR      the persistent data folder\n"
           "  --settings FILE     settings overriding assets/settings.json\n"
           "  --input FILE        scripted touches\n"
           "  --log FILE          every log line as \"<game seconds, 3 decimals> <message>\"\n"
           "  --dump-state T:FILE the whole object tree and the components' fields as JSON at time T (repeatable)\n"
           "  --screenshot T:FILE.png  what the player sees at time T (works headless; repeatable)\n"
           "  --sound-out FILE.wav  the run's mixed sound as it would play, frame by frame in game time (headless only)\n"
           "  --size WxH          screen size in pixels, each side 1 to 8192 (default 1280x720)\n"
           "  --offline           the internet is reported unreachable\n"
           "  --check-assets      validate every scene and template, then exit\n"
           "  --assets DIR        the assets folder (default: the game's own)\n"
           "  --verbose           a windowed run prints its whole log (else it goes to plimble.log in the\n"
           "                      data folder, and only problems reach the console)\n"
           "  --version           the game's name and version\n"
           "  --help              this text\n"
           "exit status: 0 for a run that went as asked; 1 when it could not (a file refused or not written, a\n"
           "  script that cannot go on, an engine error); 2 for a bad command line; 3 when it ran to its end\n"
           "  but the game logged errors\n";
}

namespace {

// Numbers are read whole, in plain decimal: no leading space or sign, no hex, no "inf" or "nan".
double ParseSeconds(const std::string& flag, std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars itself reads "inf" and "nan", and a NaN would pass both range comparisons, hence
    // the isfinite test. Comparing ptr with end refuses trailing text: "1.5s" stops at the "s".
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v < 0 || v > static_cast<double>(kMaxSeconds))
        throw CommandLineError{flag + " needs seconds from 0 to " + std::to_string(kMaxSeconds) + ", got \"" +
                               std::string(text) + "\""};
    return v;
}

int64_t ParseInteger(const std::string& flag, std::string_view text, int64_t min, int64_t max) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The error code matters beside the range: on overflow from_chars leaves v at 0, which --seed
    // would accept. A seed of twenty nines is refused by ec alone, since all its digits are read
    // and ptr reaches the end.
    if (text.empty() || ec != std::errc() || ptr != end || v < min || v > max)
        throw CommandLineError{flag + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                               ", got \"" + std::string(text) + "\""};
    return v;
}

TimedFile ParseTimedFile(const std::string& flag, const std::string& text) {
    // The first colon splits, so the file name may hold more of them: "1.5:out:a.json" gives 1.5
    // and "out:a.json". "2:" is refused here for its empty name, and ":a.json" by ParseSeconds for
    // its empty time.
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size())
        throw CommandLineError{flag + " needs TIME:FILE, got \"" + text + "\""};
    return {ParseSeconds(flag, std::string_view(text).substr(0, colon)), text.substr(colon + 1)};
}

}  // namespace

std::string VersionLine() { return std::string("plimble ") + PLIMBLE_VERSION; }

Options ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    std::set<std::string> given;  // flags that take one value, to refuse a second
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to the element itself, so `a` still names the flag after value() has moved i on to
        // its argument.
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            // An empty argument counts as missing, which lets an empty string in Options mean that
            // the flag was not given. The next argument is taken whatever it looks like: "--log
            // --offline" logs to a file called "--offline".
            if (i + 1 >= args.size() || args[i + 1].empty()) throw CommandLineError{a + " needs a value"};
            return args[++i];
        };
        auto once = [&]() -> const std::string& {
            // Tested before the value is looked for, so "--fps 30 --fps" is refused as a repeat
            // and not for its missing value.
            if (!given.insert(a).second) throw CommandLineError{a + " is given twice; give it once"};
            return value();
        };
        // Switches may be repeated without effect. --dump-state and --screenshot call value()
        // directly instead of once(), which is what makes them repeatable.
        if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--seconds") o.seconds = ParseSeconds(a, once());
        else if (a == "--fps") o.fps = static_cast<int>(ParseInteger(a, once(), 1, kMaxFps));
        else if (a == "--seed") o.seed = static_cast<uint32_t>(ParseInteger(a, once(), 0, kMaxSeed));
        else if (a == "--scene") o.scene = once();
        else if (a == "--scene-file") o.sceneFile = once();
        else if (a == "--data-dir") o.dataDir = once();
        else if (a == "--settings") o.settingsFile = once();
        else if (a == "--input") o.inputFile = once();
        else if (a == "--log") o.logFile = once();
        else if (a == "--assets") o.assetsDir = once();
        else if (a == "--sound-out") o.soundOut = once();
        else if (a == "--dump-state") o.dumps.push_back(ParseTimedFile(a, value()));
        else if (a == "--screenshot") {
            o.screenshots.push_back(ParseTimedFile(a, value()));
            // Tested on the path alone, after the time has been cut off. The case counts: "a.PNG"
            // is refused.
            if (!o.screenshots.back().path.ends_with(".png"))
                throw CommandLineError{"--screenshot writes PNG pictures: the file name must end in .png, got \"" +
                                       o.screenshots.back().path + "\""};
        }
        else if (a == "--offline") o.offline = true;
        else if (a == "--check-assets") o.checkAssets = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--size") {
            const std::string& v = once();
            // "1280x720" splits into "1280" and "720". ParseInteger refuses what is left over:
            // "1280x720x2" leaves "720x2" as the height, and "x720" an empty width.
            size_t x = v.find('x');
            if (x == std::string::npos) throw CommandLineError{"--size needs WxH, got \"" + v + "\""};
            o.width = static_cast<int>(ParseInteger("--size width", std::string_view(v).substr(0, x), 1, kMaxScreenSide));
            o.height = static_cast<int>(ParseInteger("--size height", std::string_view(v).substr(x + 1), 1, kMaxScreenSide));
        } else {
            throw CommandLineError{"unknown option \"" + a + "\""};
        }
    }
    if (!o.scene.empty() && !o.sceneFile.empty()) throw CommandLineError{"give --scene or --scene-file, not both"};
    // Waived for --check-assets and --help, which end without playing the game.
    if (!o.soundOut.empty() && !o.headless && !o.checkAssets && !o.help)
        throw CommandLineError{"--sound-out needs --headless (the window plays its sound on the device)"};
    return o;
}

}  // namespace plimble
