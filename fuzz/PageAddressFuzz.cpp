// Fuzzes the query of the web page's address, which anyone who sends a parent a link writes.
// Whatever it holds, the game starts, windowed, and the address names no file or folder of
// its own: the settings it may name are read from the page's own copy of them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "browser/PageOptions.h"
#include "browser/WebPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plimble;
    const Options options = OptionsFromQuery(std::string(reinterpret_cast<const char*>(data), size));
    fuzz::Require(!options.headless && !options.checkAssets && !options.help);
    fuzz::Require(options.settingsFile.empty() || options.settingsFile == kWebPageSettingsFile);
    fuzz::Require(options.sceneFile.empty() && options.dataDir.empty() && options.inputFile.empty() &&
                  options.logFile.empty() && options.assetsDir.empty());
    fuzz::Require(options.dumps.empty() && options.screenshots.empty());
    return 0;
}
