// SDL and its companions are opened on first use: a headless run that draws and plays nothing
// loads none of them, and one that takes a screenshot loads what drawing needs and no more.
// The packaged-file reader, which every run uses, reads plain files without SDL on the desktop.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sdl/SdlAssetReader.h"
#include "testing/ScratchFolder.h"

extern char** environ;

namespace plimble {
namespace {

namespace fs = std::filesystem;

class SdlLibraries : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return scratch_.Path(name); }

    // Runs the game binary (this process has SDL loaded by other tests' set-up) with the
    // dynamic loader reporting each library it loads; what it reported.
    std::string LoadedByRun(const std::string& name, std::vector<std::string> args) const {
        args.insert(args.begin(), PLIMBLE_BINARY);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + Path(name)};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return "cannot start";
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
        std::string report;
        for (const auto& entry : fs::directory_iterator(scratch_.Folder()))
            if (entry.path().filename().string().rfind(name + ".", 0) == 0) {
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                report += text.str();
            }
        return report;
    }
    testing::ScratchFolder scratch_;
};

TEST_F(SdlLibraries, AHeadlessRunLoadsThemOnlyWhenItDraws) {
    const std::vector<std::string> run = {"--headless", "--offline", "--seconds", "0.5", "--data-dir", Path("data"),
                                          "--log", Path("game.log")};
    const std::string plain = LoadedByRun("plain", run);
    ASSERT_NE(plain.find("file=libc.so"), std::string::npos) << "the loader reported nothing";
    for (const char* library : {"libSDL2-2.0", "libSDL2_image", "libSDL2_ttf"})
        EXPECT_EQ(plain.find(std::string("file=") + library), std::string::npos) << library;

    std::vector<std::string> heard = run;
    heard.insert(heard.end(), {"--sound-out", Path("sound.wav")});
    const std::string mixed = LoadedByRun("heard", heard);
    EXPECT_GT(fs::file_size(Path("sound.wav")), 44u);
    EXPECT_EQ(mixed.find("file=libSDL2"), std::string::npos) << "mixing without a device needs no SDL";

    std::vector<std::string> drawing = run;
    drawing.insert(drawing.end(), {"--screenshot", "0.25:" + Path("shot.png")});
    const std::string drawn = LoadedByRun("drawn", drawing);
    EXPECT_GT(fs::file_size(Path("shot.png")), 0u);
    for (const char* library : {"libSDL2-2.0", "libSDL2_image", "libSDL2_ttf"})
        EXPECT_NE(drawn.find(std::string("file=") + library), std::string::npos) << library;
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
