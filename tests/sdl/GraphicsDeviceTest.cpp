// Whether a graphics device is there to draw with, from the device nodes a driver makes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdl/GraphicsDevice.h"
#include "testing/ScratchFolder.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;

// Each case builds a pretend device folder and asks HasGraphicsDevice about it, so the result does
// not depend on the machine running the test. Names ending in "/" become folders. A card, render
// or nvidiactl entry counts as a device, while a bare dri folder, a sound node or fb0 does not.
TEST(GraphicsDevice, IsFoundByItsDeviceNodes) {
    struct Case {
        std::vector<std::string> nodes;
        bool hasDevice;
    };
    const Case cases[] = {
        {{}, false},
        {{"dri/"}, false},
        {{"dri/by-path/"}, false},
        {{"dri/card0"}, true},
        {{"dri/renderD128"}, true},
        {{"nvidiactl"}, true},
        {{"snd/controlC0", "fb0"}, false},
    };
    const testing::ScratchFolder scratch;
    const fs::path dev = scratch.Folder() / "dev";
    for (const Case& c : cases) {
        std::string names;
        for (const std::string& n : c.nodes) names += n + " ";
        SCOPED_TRACE(names);
        // Starts each case empty; otherwise the nvidiactl of one case would still be there for the
        // next, which expects no device.
        fs::remove_all(dev);
        fs::create_directories(dev);
        for (const std::string& node : c.nodes) {
            const fs::path path = dev / node;
            if (node.ends_with("/")) {
                fs::create_directories(path);
                continue;
            }
            fs::create_directories(path.parent_path());
            // An ordinary one-byte file is enough, and unlike a real device node it needs no
            // special rights to make.
            std::ofstream(path).put('\0');
        }
        EXPECT_EQ(HasGraphicsDevice(dev.string()), c.hasDevice);
    }
    fs::remove_all(dev);
    EXPECT_FALSE(HasGraphicsDevice(dev.string())) << "no folder at all";
}

}  // namespace
}  // namespace plimble
