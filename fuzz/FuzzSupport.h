#pragma once
// What several fuzz targets share: a broken promise made a crash, a data folder of the
// process's own, the game's settings, and an address check written apart from the game's.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/services/Settings.h"

namespace plimble::fuzz {

// A broken promise of the code under test, made a crash so that the fuzzer keeps the input.
inline void Require(bool holds) {
    if (!holds) std::abort();
}

// A folder of this process's own, "<temp>/plimble-fuzz-XXXXXX", holding one folder "data"
// that Fresh() empties; both go when the process ends normally. Fuzzers running side by side
// never share one.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "plimble-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        data_ = root_ / "data";
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The data folder, emptied.
    const std::filesystem::path& Fresh() const {
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        return data_;
    }
    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }
    [[nodiscard]] const std::filesystem::path& Data() const { return data_; }

    // The names in `folder`, sorted.
    [[nodiscard]] static std::vector<std::string> Names(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path root_;
    std::filesystem::path data_;
};

// The game's own settings, as the desktop front end loads them.
inline const Settings& GameSettings() {
    static const Settings settings = [] {
        std::ifstream file(PLIMBLE_ASSETS_DIR "/settings.json");
        std::stringstream text;
        text << file.rdbuf();
        std::vector<std::string> warnings;
        return Settings::Load(text.str(), "settings.json", nullptr, "", warnings);
    }();
    return settings;
}

// The game's assets, read once for every run: the templates are the same each time.
inline std::shared_ptr<Assets> GameAssets() {
    static const auto assets = std::make_shared<Assets>(PLIMBLE_ASSETS_DIR, std::make_shared<FileAssetReader>());
    return assets;
}

// Whether an address handed to the system could only open a web or store page: it starts
// with http://, https:// or market:// in any case, has something after that, and holds no
// space, control character or DEL (one final "\n" or "\r\n" aside), nor a bidirectional
// control, which would show it as another address.
inline bool IsWebOrStoreAddress(std::string_view address) {
    if (address.ends_with("\r\n")) address.remove_suffix(2);
    else if (address.ends_with('\n')) address.remove_suffix(1);
    std::string lower(address.substr(0, std::min<size_t>(address.size(), 9)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::array<std::string_view, 3> kSchemes{"http://", "https://", "market://"};
    const bool hasScheme = std::any_of(kSchemes.begin(), kSchemes.end(), [&](std::string_view scheme) {
        return lower.starts_with(scheme) && address.size() > scheme.size();
    });
    constexpr std::array<std::string_view, 12> kDirectionControls{"\u061C", "\u200E", "\u200F", "\u202A",
                                                                    "\u202B", "\u202C", "\u202D", "\u202E",
                                                                    "\u2066", "\u2067", "\u2068", "\u2069"};
    const bool isShownAsItIs = std::none_of(kDirectionControls.begin(), kDirectionControls.end(),
                                            [&](std::string_view control) { return address.find(control) != std::string_view::npos; });
    return hasScheme && isShownAsItIs && std::none_of(address.begin(), address.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte <= ' ' || byte == 0x7f;
           });
}

}  // namespace plimble::fuzz
