#pragma once
// What the game must keep true however it is played, checked by the soak as it goes. A check
// that fails keeps the first broken invariant, in words, for the soak to stop on.
//
//   - No engine error in the log ("[engine] error: ...").
//   - GameManager.disableClickOnScreen is not set for more than kStuckSeconds of game time
//     while nothing that rightly blocks taps is up (CoverUp in Stage.h).
//   - MenuScroll.enableButtonTouch is true in every scene but the two menus.
//   - Each return to the home screen brings the live objects back to the level of the
//     home screen at launch (what goes by itself aside: the image cache's loader, and the
//     puzzle service the home screen removes at its start, checked to be gone a frame later
//     and to come home each time as large as the first).
//   - Whenever the saved record or the preferences file changes, it reads back, and holds
//     what the game holds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plimble {
class World;
struct GameData;
struct Preferences;
}  // namespace plimble

namespace plimble::soak {

constexpr double kStuckSeconds = 5.0;

// The stored record and preferences of a data folder, read as the game reads them; nothing,
// with why in `problem`, when a file is there and cannot be read.
std::optional<GameData> ReadRecord(const std::string& dataFolder, std::string& problem);
std::optional<Preferences> ReadPreferences(const std::string& dataFolder, std::string& problem);

class Invariants {
public:
    explicit Invariants(std::string dataFolder);

    // Every line the game logs.
    void OnLogLine(std::string_view line);
    // After every frame of the game.
    void AfterFrame(World& world);
    // The home screen of a launch, loaded and before its first frame: sets the level.
    void AtLaunch(World& world);
    // After the frame in which a return to the home screen became active.
    void AtHomeReturn(World& world);

    [[nodiscard]] bool IsBroken() const { return !failure_.empty(); }
    [[nodiscard]] const std::string& Failure() const { return failure_; }

    [[nodiscard]] long long RecordSaves() const { return record_.changes; }
    [[nodiscard]] long long PreferenceSaves() const { return preferences_.changes; }
    // The live objects at the launches and at each return home, in order.
    [[nodiscard]] const std::vector<size_t>& HomeLevels() const { return homeLevels_; }

private:
    // A file of the data folder as it was last seen.
    struct Watched {
        std::string path;
        bool exists = false;
        uint64_t inode = 0, size = 0;
        int64_t modified = 0;  // nanoseconds
        long long changes = 0;
        // True when it changed since it was last seen.
        bool HasChanged();
    };

    void Fail(const std::string& what);
    [[nodiscard]] static size_t Level(World& world);
    void CheckClicks(World& world);
    void CheckMenuFlag(World& world);
    void CheckSaves();

    std::string dataFolder_;
    std::string failure_;
    std::optional<double> clicksBlockedSince_;  // game seconds
    std::optional<size_t> level_;
    std::optional<size_t> serviceLevel_;  // the puzzle service's objects, the first time it came home
    bool isHomeStarting_ = false;         // the frame after a return home: the puzzle service must be gone
    std::vector<size_t> homeLevels_;
    Watched record_, preferences_;
};

}  // namespace plimble::soak
