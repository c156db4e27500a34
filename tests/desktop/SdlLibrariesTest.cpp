// SDL and its companions are opened on first use: a headless run that draws and plays nothing
// loads none of them, and one that takes a screenshot loads what drawing needs and no more.
// The packaged-file reader, which every run uses, reads plain files without SDL on the desktop.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Runner.h"
#include "desktop/SdlAssetReader.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSdl = "libSDL2-2.0.so.0";
constexpr const char* kImage = "libSDL2_image-2.0.so.0";
constexpr const char* kTtf = "libSDL2_ttf-2.0.so.0";
constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";

bool IsLoaded(const char* library) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);  // only the count RTLD_NOLOAD added
    return handle != nullptr;
}

// Taken before any test runs, when only a library linked into the program is loaded.
const bool kIsSdlLinked = IsLoaded(kSdl) || IsLoaded(kImage) || IsLoaded(kTtf) || IsLoaded(kMixer);

class SdlLibraries : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / ("plimble-sdl-libraries-" + test);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(SdlLibraries, AHeadlessRunLoadsThemOnlyWhenItDraws) {
    ASSERT_FALSE(kIsSdlLinked) << "SDL is linked into the program, so every run loads it";
    // CTest runs every test in a process of its own; run together with the other tests, one
    // of them may have drawn already.
    for (const char* library : {kSdl, kImage, kTtf, kMixer})
        if (IsLoaded(library)) GTEST_SKIP() << library << " was loaded by an earlier test in this process";

    ::testing::internal::CaptureStdout();
    int code =
        RunGame({"--headless", "--offline", "--seconds", "0.5", "--data-dir", Path("data"), "--log", Path("a.log")});
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    for (const char* library : {kSdl, kImage, kTtf, kMixer}) EXPECT_FALSE(IsLoaded(library)) << library;

    ::testing::internal::CaptureStdout();
    code = RunGame({"--headless", "--offline", "--seconds", "0.5", "--data-dir", Path("data"), "--log", Path("b.log"),
                    "--screenshot", "0.25:" + Path("shot.png")});
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    EXPECT_GT(fs::file_size(Path("shot.png")), 0u);
    for (const char* library : {kSdl, kImage, kTtf}) EXPECT_TRUE(IsLoaded(library)) << library;
    EXPECT_FALSE(IsLoaded(kMixer));
}

TEST_F(SdlLibraries, TheAssetReaderReadsPlainFilesAsSdlDoes) {
    std::ofstream(Path("empty"), std::ios::binary);
    const std::string bytes("scene\0bytes\n", 12);
    std::ofstream(Path("bytes"), std::ios::binary) << bytes;
    struct Case {
        std::string path;
        std::optional<std::string> read;
    };
    const std::vector<Case> cases = {
        {Path("bytes"), bytes},
        {Path("empty"), std::string()},
        {Path("missing"), std::nullopt},
    };
    SdlAssetReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(reader.Read(c.path), c.read);
    }
}

}  // namespace
}  // namespace plimble
