// Fuzzes the query of the web page's address, which anyone who sends a parent a link writes.
// Whatever it holds, the game starts, windowed, and the address names no file or folder of
// its own: the settings it may name are read from the page's own copy of them. What it says
// about the address on standard error, the page's console, is whole lines of well-formed
// UTF-8 that start with "plimble: " and hold no control character.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "browser/PageOptions.h"
#include "browser/WebPaths.h"
#include "platform/core/Text.h"

namespace {

// Standard error while `run` runs, in a file of its own; the fuzzer's own reports go to the
// real one before and after.
template <class Run>
std::string StandardErrorOf(Run run) {
    static std::FILE* const capture = std::tmpfile();
    static const int real = ::dup(STDERR_FILENO);
    std::fflush(stderr);
    (void)::ftruncate(::fileno(capture), 0);
    std::rewind(capture);
    ::dup2(::fileno(capture), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(real, STDERR_FILENO);
    std::string text;
    std::rewind(capture);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;) text.append(buffer, n);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plimble;
    Options options;
    const std::string err =
        StandardErrorOf([&] { options = OptionsFromQuery(std::string(reinterpret_cast<const char*>(data), size)); });
    fuzz::Require(!options.headless && !options.checkAssets && !options.help);
    fuzz::Require(options.settingsFile.empty() || options.settingsFile == kWebPageSettingsFile);
    fuzz::Require(options.sceneFile.empty() && options.dataDir.empty() && options.inputFile.empty() &&
                  options.logFile.empty() && options.assetsDir.empty());
    fuzz::Require(options.dumps.empty() && options.screenshots.empty());

    fuzz::Require(err.empty() || err.ends_with('\n'));
    fuzz::Require(ValidUtf8(err) == err);
    for (size_t start = 0; start < err.size();) {
        const size_t end = err.find('\n', start);
        const std::string_view line = std::string_view(err).substr(start, end - start);
        fuzz::Require(line.starts_with("plimble: ") && EscapeControls(line) == line);
        start = end + 1;
    }
    return 0;
}
