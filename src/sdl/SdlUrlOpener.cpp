#include "sdl/SdlUrlOpener.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include "platform/core/Text.h"

namespace plimble {

namespace {

constexpr std::array<std::string_view, 3> kSystemSchemes = {"http", "https", "mailto"};

// The scheme before the first ":", in lower case; empty when the address has none.
std::string SchemeOf(const std::string& address) {
    const size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = address.substr(0, colon);
    const bool isScheme =
        std::isalpha(static_cast<unsigned char>(scheme[0])) && std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
    if (!isScheme) return {};
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return scheme;
}

}  // namespace

SdlUrlOpener::SystemOpen SdlUrlOpener::DefaultSystemOpen() {
    return [](const char* address) { return SDL_OpenURL(address); };
}

SdlUrlOpener::SdlUrlOpener(SystemOpen systemOpen) : systemOpen_(std::move(systemOpen)) {}

OpenResult SdlUrlOpener::Open(const std::string& address) {
    // Such an address would show the child's parent one place and open another; the message
    // leaves the address out, as written out it would be reordered too.
    if (const auto control = DirectionControlIn(address))
        return {false, "the desktop cannot open an address holding the direction control " + CodePointName(*control)};
    const std::string scheme = SchemeOf(address);
    if (std::find(kSystemSchemes.begin(), kSystemSchemes.end(), scheme) == kSystemSchemes.end())
        return {false, "the desktop cannot open " + address + ": only http, https and mailto addresses are opened"};
    // A stale error from an earlier SDL call must not be reported for this one.
    SDL_ClearError();
    if (systemOpen_(address.c_str()) != 0) {
        std::string why = SDL_GetError();
        return {false, "the desktop cannot open " + address + (why.empty() ? std::string() : ": " + why)};
    }
    return {};
}

}  // namespace plimble
