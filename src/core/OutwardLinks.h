#pragma once
// The addresses that lead out of the game: the app's store page, the publisher's search page,
// the maker's other apps, video and social pages and the more-apps list file. All of them are
// settings (assets/settings.json); the store's pages are a form from the settings followed by
// the package id or the publisher name, also settings. A key the settings lack (a bare test
// world) reads as an empty address, which is never opened.

#include <string>
#include <string_view>
#include <vector>

namespace plimble {

class Settings;

struct OutwardLinks {
    static constexpr int kOtherAppCount = 17;

    std::string storePage;           // the app's store page, deep link
    std::string storePageWeb;        // the same page on the store's web site
    std::string publisherSearch;     // the store's search for the publisher, deep link
    std::string publisherSearchWeb;  // the same search on the store's web site
    std::string moreAppsList;        // the file on the maker's server naming the more-apps link
    std::vector<std::string> otherApps;  // deep links of the apps numbered 1 to 17, at 0 to 16
    std::string videoPlaylist;
    std::string videoChannel;  // the channel page that asks the viewer to subscribe
    std::string socialPage;

    [[nodiscard]] static OutwardLinks FromSettings(const Settings& settings);
};

// The only addresses the game hands to the system: http, https and market (the store app).
// A javascript:, file: or any other address, and one with spaces, control characters or a
// direction control (which would show it as another, see DirectionControlIn) inside, is refused. One trailing line break is allowed, as files from the web end in one.
[[nodiscard]] bool IsOpenableAddress(std::string_view address);

// Why a more-apps list body from the server cannot be the more-apps link, or "" when it can.
[[nodiscard]] std::string MoreAppsTextProblem(std::string_view text);

}  // namespace plimble
