/*
 * Builds the outgoing addresses from the settings and decides which addresses may be opened.
 * FromSettings reads its keys through one Reader, which gathers the absent names for a single
 * warning. MoreAppsTextProblem puts a server's text through size limits and then the same address
 * test, and gives the first reason it meets.
 */
#include "core/OutwardLinks.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/services/Settings.h"

namespace plimble {

namespace {
constexpr size_t kMoreAppsBodyLimit = 64 * 1024;  // bytes; a bigger body is not a link
constexpr size_t kMoreAppsLinkLimit = 2000;       // characters, the trailing line break included

// Reads string settings, noting the keys the settings lack.
struct Reader {
    const Settings& settings;
    std::string missing;

    std::string operator()(const std::string& key) {
        if (settings.Has(key)) return settings.GetString(key);
        missing += (missing.empty() ? "" : ", ") + key;
        return {};
    }
};

// Takes off one break at most; of two, the first stays and IsOpenableAddress refuses it as a
// control character.
std::string_view WithoutTrailingLineBreak(std::string_view address) {
    if (address.ends_with("\r\n")) return address.substr(0, address.size() - 2);
    if (address.ends_with('\n')) return address.substr(0, address.size() - 1);
    return address;
}

bool StartsWithScheme(std::string_view address, std::string_view scheme) {
    if (address.size() <= scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), address.begin(), [](char want, char got) {
        return want == std::tolower(static_cast<unsigned char>(got));
    });
}
}  // namespace

OutwardLinks OutwardLinks::FromSettings(const Settings& settings) {
    OutwardLinks links;
    Reader read{settings, {}};
    const std::string packageId = read("storePackageId");
    const std::string publisher = read("publisherName");
    links.storePage = read("storePageDeepLinkForm") + packageId;
    links.storePageWeb = read("storePageWebForm") + packageId;
    links.publisherSearch = read("publisherSearchDeepLinkForm") + publisher;
    links.publisherSearchWeb = read("publisherSearchWebForm") + publisher;
    links.moreAppsList = read("moreAppsListUrl");
    for (int app = 1; app <= kOtherAppCount; ++app)
        links.otherApps.push_back(read("otherAppLink" + std::to_string(app)));
    links.videoPlaylist = read("videoPlaylistUrl");
    links.videoChannel = read("videoChannelUrl");
    links.socialPage = read("socialPageUrl");
    if (!read.missing.empty()) LogWarning("settings have no " + read.missing + "; those addresses are left empty");
    return links;
}

bool IsOpenableAddress(std::string_view address) {
    const std::string_view link = WithoutTrailingLineBreak(address);
    constexpr std::array<std::string_view, 3> kSchemes{"http://", "https://", "market://"};
    if (std::none_of(kSchemes.begin(), kSchemes.end(), [&](std::string_view s) { return StartsWithScheme(link, s); }))
        return false;
    const bool hasControl = std::any_of(link.begin(), link.end(), [](char c) {
        // As a signed char, a UTF-8 byte of 0x80 or more would be negative and count as a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7f;
    });
    return !hasControl && !DirectionControlIn(link);
}

// The order decides which reason is given: a 70,000-byte body is reported as over 64 KiB, not as
// over 2000 characters. Lengths are counted in bytes.
std::string MoreAppsTextProblem(std::string_view text) {
    if (text.size() > kMoreAppsBodyLimit) return "the body is over 64 KiB";
    if (text.size() > kMoreAppsLinkLimit) return "it is longer than 2000 characters";
    // IsOpenableAddress refuses these too, but testing first lets the reason name the code point.
    if (auto control = DirectionControlIn(text)) return "it holds a direction control (" + CodePointName(*control) + ")";
    if (!IsOpenableAddress(text)) return "it is not an http, https or market address";
    return {};
}

}  // namespace plimble
