/*
 * Translates the page's query string into command-line arguments and lets ParseCommandLine
 * interpret them. Each pair is split, unescaped, and then added to the arguments, reported and
 * skipped, or taken as a reason to drop the whole address. Dropping returns default Options at
 * once, so arguments gathered earlier are lost with it.
 */
#include "browser/PageOptions.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "browser/WebPaths.h"
#include "core/SceneIndex.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

namespace plimble {

namespace {

constexpr std::array<std::string_view, 2> kValueOptions = {"scene", "seed"};
constexpr std::string_view kFlagOption = "offline";

// Gives -1 for a character that is no hex digit, which Unescape uses to spot a broken escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the address's %XX escapes and "+" for a space; a broken escape stays as it is.
std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present and valid: "%41" gives 4 * 16 + 1 = 65, an "A", while "%4"
        // at the end is copied unchanged. A "+" written as "%2B" stays a plus, since decoded
        // characters are not looked at again.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// A malformed address starts the home screen, with one line that says why.
Options Ignored(const std::string& why) {
    PrintError("plimble: the page's address is ignored: " + why);
    return Options{};
}

// A scene the page can open: one of the catalogue's, not the stand-in for none.
bool IsSceneName(const std::string& name) {
    for (const auto& [sceneName, index] : EnumNames<SceneIndex>::values) {
        if (index != SceneIndex::Z_NoScene && name == sceneName) return true;
    }
    return false;
}

}  // namespace

Options OptionsFromQuery(const std::string& query) {
    std::string_view rest = query;
    if (rest.starts_with('?')) rest.remove_prefix(1);
    std::vector<std::string> args;
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        // Without a further "&" the rest becomes empty and ends the loop. Doubled separators, as
        // in "seed=3&&offline", give empty pairs that are skipped.
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t equals = pair.find('=');
        // Unescaping comes after the split, so "%26" or "%3D" inside a value cannot break it up.
        // Only the first "=" divides: "settings=a=b" has the value "a=b".
        const std::string key = Unescape(pair.substr(0, equals));
        const bool hasValue = equals != std::string_view::npos;
        const std::string value = hasValue ? Unescape(pair.substr(equals + 1)) : std::string();
        if (key == kFlagOption && !hasValue) {
            args.push_back("--" + key);
        } else if (key == "settings" && hasValue) {
            if (value.empty()) return Ignored("settings= names no address");
            args.push_back("--settings");
            // The address itself goes no further than the empty check; the argument is always this
            // fixed file.
            args.push_back(kWebPageSettingsFile);
        } else if (key == "scene" && hasValue && !IsSceneName(value)) {
            return Ignored("there is no scene \"" + value + "\"");
        } else if (hasValue && std::find(kValueOptions.begin(), kValueOptions.end(), key) != kValueOptions.end()) {
            args.push_back("--" + key);
            args.push_back(value);
        } else {
            // Known names in the wrong form land here as well, such as "offline=1" or a bare
            // "scene"; the other pairs still count.
            PrintError("plimble: the page's address option " + Quoted(key) +
                       " is ignored (the page takes scene=NAME, seed=N, settings=ADDRESS and offline)");
        }
    }
    try {
        // The seed's text is not checked above, so a bad one surfaces here as an error.
        return ParseCommandLine(args);
    } catch (const CommandLineError& e) {
        return Ignored(e.message);
    }
}

}  // namespace plimble
