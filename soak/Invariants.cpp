/*
 * Watches a running game for broken rules and keeps the first one found as text. Log lines and
 * finished frames feed the running checks, while AtLaunch and AtHomeReturn compare counts of live
 * objects with the first ones taken. AtLaunch must come first, because until it has set level_ a
 * return home is recorded but not compared. The save checks wait for the writer, use file metadata
 * to decide whether a file needs reading again, and compare what they read with GameManager's
 * copy.
 */
#include "Invariants.h"

#include <sys/stat.h>

#include <cstdio>

#include "Stage.h"
#include "ads/LoadImage.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/Preferences.h"
#include "core/nrbf/GameDataNrbf.h"
#include "games/SceneManagerPuzzle.h"
#include "menus/MenuScroll.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/Json.h"
#include "platform/scene/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/DurableFile.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"

namespace plimble::soak {

namespace {

constexpr const char* kRecordName = "savedGame.dat";
constexpr const char* kPreferencesName = "preferences.json";
// 1 MiB, or 1,048,576 bytes, given as the limit for reading either file.
constexpr size_t kMaxFileBytes = size_t{1} << 20;

std::string Seconds(double time) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", time);
    return text;
}

// This text only goes into failure messages; the checks themselves compare the objects, not their
// JSON.
std::string Describe(const GameData& record) { return FieldCodec<GameData>::Write(record).dump(); }

std::string Describe(const Preferences& p) {
    return Json{{"music", p.music}, {"soundEffects", p.soundEffects}, {"words", p.words}}.dump();
}

}  // namespace

// Failures to read and to decode both end as nullopt with the exception's message. On success
// `problem` is left untouched, so callers must test the result and not the string.
std::optional<GameData> ReadRecord(const std::string& dataFolder, std::string& problem) {
    try {
        return GameDataNrbf::Read(DurableFile::Read(dataFolder + "/" + kRecordName, kMaxFileBytes));
    } catch (const std::exception& e) {
        problem = e.what();
        return std::nullopt;
    }
}

std::optional<Preferences> ReadPreferences(const std::string& dataFolder, std::string& problem) {
    try {
        const std::vector<uint8_t> bytes = DurableFile::Read(dataFolder + "/" + kPreferencesName, kMaxFileBytes);
        const Json file = ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                        kPreferencesName);
        Preferences read;
        // A missing music or soundEffects becomes a null Json, which is not a boolean, so the file
        // is refused. A missing words becomes true and passes: {"music":true,"soundEffects":false}
        // is accepted with words on. The throw lands in this function's own catch.
        if (!file.is_object() || !file.value("music", Json()).is_boolean() ||
            !file.value("soundEffects", Json()).is_boolean() || !file.value("words", Json(true)).is_boolean())
            throw std::runtime_error("not an object of the switches: " + file.dump());
        read.music = file["music"].get<bool>();
        read.soundEffects = file["soundEffects"].get<bool>();
        read.words = file.value("words", true);  // an earlier version's file has none
        return read;
    } catch (const std::exception& e) {
        problem = e.what();
        return std::nullopt;
    }
}

// Compares and then stores what it saw, so one change is reported once. As `exists` starts false,
// a file already there at the first call counts as a change and gets checked; one that is absent
// then does not.
bool Invariants::Watched::HasChanged() {
    struct stat s {};
    const bool isThere = ::stat(path.c_str(), &s) == 0;
    // Whole seconds and the remainder join into one number, so 2 s and 5 ns give 2,000,000,005.
    // The multiplication is done in 64 bits because current times in nanoseconds do not fit in 32.
    const auto mtime = static_cast<int64_t>(s.st_mtim.tv_sec) * 1'000'000'000 + s.st_mtim.tv_nsec;
    // The inode is compared as well because a file renamed into place can have the same size and
    // time as the one it replaced.
    const bool changed =
        isThere != exists ||
        (isThere && (s.st_ino != inode || static_cast<uint64_t>(s.st_size) != size || mtime != modified));
    exists = isThere;
    inode = isThere ? s.st_ino : 0;
    size = isThere ? static_cast<uint64_t>(s.st_size) : 0;
    modified = isThere ? mtime : 0;
    if (changed) ++changes;
    return changed;
}

Invariants::Invariants(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
    record_.path = dataFolder_ + "/" + kRecordName;
    preferences_.path = dataFolder_ + "/" + kPreferencesName;
}

void Invariants::Fail(const std::string& what) {
    // Later failures are dropped, since they may only follow from the first.
    if (failure_.empty()) failure_ = what;
}

void Invariants::OnLogLine(std::string_view line) {
    // "<seconds> [engine] error: ..."
    const size_t space = line.find(' ');
    // Only the text right after the first space counts, so the same words further into a message
    // do not match. The npos test matters: npos + 1 wraps to 0, and a line without a space would
    // be compared from its start.
    if (space != std::string_view::npos && line.substr(space + 1).starts_with("[engine] error"))
        Fail("the log has an engine error: " + std::string(line));
}

void Invariants::AfterFrame(World& world) {
    // AtHomeReturn sets this flag after the current frame's checks, so it is first seen here one
    // frame later, when the home screen has had its chance to start.
    if (isHomeStarting_) {
        isHomeStarting_ = false;
        if (SceneManagerPuzzle::instance)
            Fail("the puzzle service " + SceneManagerPuzzle::instance->Object().Path() +
                 " is still there after the home screen's first frame");
    }
    CheckClicks(world);
    CheckMenuFlag(world);
    // The saves the frame asked for are checked once they are on the disk.
    world.GetServices().writer->WaitFor(record_.path);
    world.GetServices().writer->WaitFor(preferences_.path);
    CheckSaves();
}

void Invariants::CheckClicks(World& world) {
    // One frame with taps open or a cover up clears the timer, so only an unbroken stretch counts.
    if (!GameManager::TapsBlocked() || !CoverUp(world).empty()) {
        clicksBlockedSince_.reset();
        return;
    }
    if (!clicksBlockedSince_) clicksBlockedSince_ = world.Time();
    // A block first seen at 12.0 s still passes at 17.0 s and fails on the first frame after that.
    if (world.Time() - *clicksBlockedSince_ > kStuckSeconds)
        Fail("GameManager.disableClickOnScreen has been set since " + Seconds(*clicksBlockedSince_) +
             " of game time in " + world.Scenes().Active().name + " with no dialog, popup, overlay or load up");
}

void Invariants::CheckMenuFlag(World& world) {
    const int scene = world.Scenes().Active().index;
    const bool isMenu =
        scene == static_cast<int>(SceneIndex::MenuRhymes) || scene == static_cast<int>(SceneIndex::MenuPuzzles);
    // The flag is static and outlives its scene, so a false left behind by a menu shows up here in
    // the next scene. Inside the menus either value is accepted.
    if (!isMenu && !MenuScroll::enableButtonTouch)
        Fail("MenuScroll.enableButtonTouch is false in " + world.Scenes().Active().name + ", which is not a menu");
}

void Invariants::CheckSaves() {
    // With no GameManager alive the files must still exist and be readable, but there is nothing
    // to compare them with.
    const GameManager* controller = GameManager::instance.Get();
    if (record_.HasChanged()) {
        std::string problem;
        // A change with the file absent means it was there at the last look. Further down, `read`
        // stays in scope for the branch after the one that declares it, which is reached only when
        // it holds a value.
        if (!record_.exists) {
            Fail("savedGame.dat was there and is gone");
        } else if (std::optional<GameData> read = ReadRecord(dataFolder_, problem); !read) {
            Fail("savedGame.dat cannot be read after a save: " + problem);
        } else if (controller && *read != *controller->gameData) {
            Fail("savedGame.dat holds " + Describe(*read) + " after a save, the game " +
                 Describe(*controller->gameData));
        }
    }
    if (preferences_.HasChanged()) {
        std::string problem;
        if (!preferences_.exists) {
            Fail("preferences.json was there and is gone");
        } else if (std::optional<Preferences> read = ReadPreferences(dataFolder_, problem); !read) {
            Fail("preferences.json cannot be read after a save: " + problem);
        } else if (controller && *read != controller->preferences) {
            Fail("preferences.json holds " + Describe(*read) + " after a save, the game " +
                 Describe(controller->preferences));
        }
    }
}

// The live objects, less those that go by themselves: the image cache's loader, which leaves
// once it has delivered the in-house ad's picture.
size_t Invariants::Level(World& world) {
    size_t count = LiveObjects(world);
    // The loader may or may not have left by the time of the count, so including it would make
    // equal home screens differ.
    if (const LoadImage* loader = LoadImage::Current().Get()) count -= CountObjects(loader->Object());
    return count;
}

void Invariants::AtLaunch(World& world) {
    const size_t count = Level(world);
    // Recorded before the comparison, so that a count that fails also appears in HomeLevels.
    homeLevels_.push_back(count);
    // Set once for the whole soak: later launches are held to the first launch's count and do not
    // replace it.
    if (!level_)
        level_ = count;
    else if (count != *level_)
        Fail("a launch's home screen has " + std::to_string(count) + " live objects, the first launch's " +
             std::to_string(*level_));
}

void Invariants::AtHomeReturn(World& world) {
    size_t count = Level(world);
    // The home screen removes the puzzle service at its start, in the next frame.
    if (SceneManagerPuzzle::instance) {
        // Climbs to the topmost parent so that the count covers the whole tree holding the
        // service, not just the branch below its own object.
        const SceneObject* root = &SceneManagerPuzzle::instance->Object();
        while (root->Parent()) root = root->Parent();
        const size_t service = CountObjects(*root);
        // With 300 objects at launch, 340 now and 40 in the service's tree, the level is 300 again
        // and passes.
        count -= service;
        isHomeStarting_ = true;
        // It went through its scenes, and must not have gathered anything on the way.
        if (!serviceLevel_)
            serviceLevel_ = service;
        else if (service != *serviceLevel_)
            Fail("the puzzle service comes home with " + std::to_string(service) + " objects, the first time with " +
                 std::to_string(*serviceLevel_));
    }
    homeLevels_.push_back(count);
    if (level_ && count != *level_)
        Fail("back on the home screen there are " + std::to_string(count) + " live objects, at launch " +
             std::to_string(*level_));
}

}  // namespace plimble::soak
