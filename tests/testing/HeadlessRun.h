#pragma once
// A fixture for whole runs of the game through its command line, in this process: a scratch
// folder for each test's files, a file's text read back, and a run's exit code with what it
// printed on stderr (stdout is swallowed).
//
//   auto [code, err] = Run({"--headless", "--offline", "--seconds", "2", "--log", Path("run.log")});
//   ASSERT_EQ(code, 0) << err;
//   EXPECT_NE(Read(Path("run.log")).find(" [system] quit\n"), std::string::npos);

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Runner.h"
#include "testing/ScratchFolder.h"

namespace plimble::testing {

class HeadlessRun : public ::testing::Test {
protected:
    [[nodiscard]] std::string Path(const std::string& name) const { return scratch_.Path(name); }
    [[nodiscard]] static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    static std::pair<int, std::string> Run(const std::vector<std::string>& args) {
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const int code = RunGame(args);
        ::testing::internal::GetCapturedStdout();
        return {code, ::testing::internal::GetCapturedStderr()};
    }

    ScratchFolder scratch_;
};

}  // namespace plimble::testing
