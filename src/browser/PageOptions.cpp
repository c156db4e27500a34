#include "browser/PageOptions.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "browser/WebPaths.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

namespace plimble {

namespace {

constexpr std::array<std::string_view, 2> kValueOptions = {"scene", "seed"};
constexpr std::string_view kFlagOption = "offline";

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
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

}  // namespace

Options OptionsFromQuery(const std::string& query) {
    std::string_view rest = query;
    if (rest.starts_with('?')) rest.remove_prefix(1);
    std::vector<std::string> args;
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t equals = pair.find('=');
        const std::string key = Unescape(pair.substr(0, equals));
        const bool hasValue = equals != std::string_view::npos;
        if (key == kFlagOption && !hasValue) {
            args.push_back("--" + key);
        } else if (key == "settings" && hasValue) {
            args.push_back("--settings");
            args.push_back(kWebPageSettingsFile);
        } else if (hasValue && std::find(kValueOptions.begin(), kValueOptions.end(), key) != kValueOptions.end()) {
            args.push_back("--" + key);
            args.push_back(Unescape(pair.substr(equals + 1)));
        } else {
            PrintError("plimble: the page's address option " + Quoted(key) +
                       " is ignored (the page takes scene=NAME, seed=N, settings=ADDRESS and offline)");
        }
    }
    try {
        return ParseCommandLine(args);
    } catch (const CommandLineError& e) {
        PrintError("plimble: the page's address is ignored: " + e.message);
        return Options{};
    }
}

}  // namespace plimble
