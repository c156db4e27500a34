// --check-assets refuses what loading or the run would refuse, in one line naming the file,
// the object and the field.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AssetCheck.h"
#include "Game.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;

// Writes small broken scenes to a temporary file, one after another, and runs CheckAssets on each
// with the game's real asset folder. The component types are registered first, so that the scenes'
// components can be recognised. A case passes when exactly one problem is counted and standard
// error holds the expected line and nothing else.
TEST(AssetCheck, CatchesWhatTheRunWouldRefuse) {
    game::RegisterAllComponents();
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's scene.
    const fs::path scene = fs::temp_directory_path() / ("plimble-asset-check-" + std::to_string(::getpid()) + ".json");
    struct Case {
        // What goes between the brackets of the scene's objects array; it may hold several objects
        // separated by commas.
        std::string objects;
        std::string error;
    };
    // Each value is well-formed JSON and wrong only in meaning: 1e39 fits a double but is beyond
    // the largest float, about 3.4e38, and a path of two points has numbers 0 and 1, so movingTo 2
    // is off its end.
    const std::vector<Case> cases = {
        {R"({ "name": "Cam", "components": [ { "type": "Camera", "orthographicSize": 1e39 } ] })",
         "object \"Cam\": Camera.orthographicSize: the number 1e+39 is out of range for a float"},
        {R"({ "name": "Path", "components": [ { "type": "MovementPath" } ] },
            { "name": "Kite", "components": [ { "type": "FollowPath", "myPath": "Path" } ] })",
         "object \"Kite\": FollowPath: A path must have points in it to follow (myPath \"Path\" has none)"},
        {R"({ "name": "Kite", "components": [ { "type": "FollowPath" } ] })",
         "object \"Kite\": FollowPath: Movement Path cannot be null, I must have a path to follow."},
        {R"({ "name": "Path", "components": [ { "type": "MovementPath", "movingTo": 2 } ],
              "children": [ { "name": "A" }, { "name": "B" } ] },
            { "name": "Kite", "components": [ { "type": "FollowPath", "myPath": "Path" } ] })",
         "object \"Kite\": FollowPath: myPath \"Path\" starts at point 2, which is not on the path of 2 points"},
        {R"({ "name": "Path", "components": [ { "type": "MovementPath", "movementDirection": 2147483647 } ],
              "children": [ { "name": "A" } ] },
            { "name": "Kite", "components": [ { "type": "FollowPath", "myPath": "Path" } ] })",
         "object \"Kite\": FollowPath: myPath \"Path\" has movementDirection 2147483647; a walk goes by 1 or -1"},
    };
    for (const Case& c : cases) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the check reads it. Opening it again empties the file of the previous case.
        std::ofstream(scene) << R"({ "objects": [ )" << c.objects << " ] }";
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        int broken = CheckAssets(PLIMBLE_TEST_FIXTURES "/../../assets", scene.string());
        ::testing::internal::GetCapturedStdout();
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(broken, 1) << err;
        EXPECT_EQ(err, scene.string() + ": " + c.error + "\n");
    }
    fs::remove(scene);
}

}  // namespace
}  // namespace plimble
