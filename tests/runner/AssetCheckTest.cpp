// --check-assets refuses what loading or the run would refuse, in one line naming the file,
// the object and the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner/AssetCheck.h"
#include "game/Game.h"
#include "testing/ScratchFolder.h"

namespace plimble {
namespace {

// What every rhyme director needs around it: a scroller with one layer, a swipe detector and
// a panel.
const std::string kRhymeStage = R"({ "name": "Ground" },
    { "name": "Panel" },
    { "name": "Scenery", "components": [ { "type": "MoveScene", "layers": [ { "layer": "Ground", "speed": 1 } ] },
                                         { "type": "Swipe" } ] })";

// The paths of the letters L0, L1 ... as a list, and the objects themselves.
std::string Letters(int count) {
    // The comma goes before each name but the first, so the result fits between the brackets of a
    // JSON array: Letters(2) gives "L0", "L1".
    std::string paths;
    for (int i = 0; i < count; ++i) paths += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
    return paths;
}
// Here every object starts with a comma, the first included, because the text is appended to
// kRhymeStage, which ends without one. The names match those of Letters, so a list no longer than
// the objects refers only to letters that exist.
std::string LetterObjects(int count) {
    std::string objects;
    for (int i = 0; i < count; ++i) objects += R"(, { "name": "L)" + std::to_string(i) + R"(" })";
    return objects;
}

// A cow and a hen with the cow's shadow and sticker, for puzzles that go wrong.
const std::string kPuzzleStage = R"({ "name": "Cow" }, { "name": "Hen" },
    { "name": "CowSticker", "components": [ { "type": "SpriteRenderer" }, { "type": "BoxCollider2D" }, { "type": "Drag" } ] },
    { "name": "CowShadow", "components": [ { "type": "SpriteRenderer" },
        { "type": "Drop", "dragItemRef": "CowSticker", "character": "Cow" } ] })";

// Each case is a small scene with one fault in it, written to a scratch file and checked against
// the real assets folder. The whole error text is compared, so a reworded message in a component
// must be changed here too.
TEST(AssetCheck, CatchesWhatTheRunWouldRefuse) {
    // Must come before the first check, since the scenes name their components by type.
    game::RegisterAllComponents();
    const testing::ScratchFolder scratch;
    const std::string scene = scratch.Path("scene.json");
    // The objects are the inside of the scene's "objects" array, without its brackets. The error
    // leaves out the file name in front and the line end, which the loop adds.
    struct Case {
        std::string objects;
        std::string error;
    };
    // Everything but the fault must be valid, or another error would be reported. The numbers sit
    // just past a limit: 1e39 fits a double but not a float, whose largest value is about 3.4e38;
    // a path of two children has points 0 and 1, so movingTo 2 is one too far; 25 small letters
    // are one short beside 26 capitals. The bus case has a Mary in the scene, but not below the
    // bus, so finding the name elsewhere is not enough. In the last case both shadows have a Drop,
    // but they share one sticker.
    const std::vector<Case> cases = {
        {R"({ "name": "Cam", "components": [ { "type": "Camera", "orthographicSize": 1e39 } ] })",
         "object \"Cam\": Camera.orthographicSize: the number 1e39 is out of range for a float"},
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
        // A rhyme director finds what its story reaches for at the check, not halfway through.
        {kRhymeStage + R"(,
            { "name": "Mary", "components": [ { "type": "Animator" }, { "type": "MaryTouch" } ] },
            { "name": "Lamb", "components": [ { "type": "Animator" }, { "type": "MoveObject" } ] },
            { "name": "Bus", "components": [ { "type": "Animator" }, { "type": "MoveObject" } ] },
            { "name": "Kids" },
            { "name": "Director", "components": [ { "type": "SceneManagerMary", "mary": "Mary", "lamb": "Lamb",
                "bus": "Bus", "kids": "Kids", "maryTouchScript": "Mary", "moveScene": "Scenery", "swipe": "Scenery",
                "nextPanel": "Panel", "showSwipePrefab": "RhymeWayBackPrefab", "nextsceneNo": "RhymesRow" } ] })",
         "object \"Director\": SceneManagerMary: bus: the object \"Bus\" has no child \"Mary\""},
        {kRhymeStage + LetterObjects(26) + R"(,
            { "name": "Director", "components": [ { "type": "SceneManagerAlphabet", "moveScene": "Scenery",
                "swipe": "Scenery", "nextPanel": "Panel", "showSwipePrefab": "RhymeWayBackPrefab",
                "nextsceneNo": "RhymesTwinkle", "alphabetsCaps": [)" + Letters(26) + R"(],
                "alphabetsSmall": [)" + Letters(25) + R"(] } ] })",
         "object \"Director\": SceneManagerAlphabet: alphabetsSmall: needs at least 26 letters"},
        {kRhymeStage + R"(,
            { "name": "Mary", "components": [ { "type": "Animator" } ] },
            { "name": "Letter" },
            { "name": "Stage", "components": [ { "type": "TimelinePlayer" } ] },
            { "name": "Director", "components": [ { "type": "SceneManagerTisket", "character": "Mary",
                "letter": "Letter", "playableDirector": "Stage", "moveScene": "Scenery", "swipe": "Scenery",
                "nextPanel": "Panel", "showSwipePrefab": "RhymeWayBackPrefab", "nextsceneNo": "RhymesSkipToMy" } ] })",
         "object \"Director\": SceneManagerTisket: letter: the object \"Letter\" has no SpriteRenderer on it or below it"},
        {kRhymeStage + R"(,
            { "name": "Mary", "components": [ { "type": "Animator" } ] },
            { "name": "Bucket" },
            { "name": "Held", "components": [ { "type": "SpriteRenderer" } ] },
            { "name": "Director", "components": [ { "type": "SceneManagerSkipTo", "character": "Mary",
                "bucket": "Bucket", "bucketInMarysHand": "Held", "moveScene": "Scenery", "swipe": "Scenery",
                "nextPanel": "Panel", "showSwipePrefab": "RhymeWayBackPrefab", "nextsceneNo": "Z_NoScene" } ] })",
         "object \"Director\": SceneManagerSkipTo: nextsceneNo: Z_NoScene is no scene; the next step must lead to one"},
        {kRhymeStage + R"(,
            { "name": "Farmer", "components": [ { "type": "Animator" } ] },
            { "name": "Director", "components": [ { "type": "SceneManagerOldMcDon", "character": "Farmer",
                "waitTimeBirds": 5, "birds": [], "moveScene": "Scenery", "swipe": "Scenery", "nextPanel": "Panel",
                "showSwipePrefab": "RhymeWayBackPrefab", "nextsceneNo": "PuzzlesMcDonald" } ] })",
         "object \"Director\": SceneManagerOldMcDon: birds: needs at least one bird"},
        // A puzzle whose shadows and stickers do not pair up could never be finished.
        {kPuzzleStage + R"(,
            { "name": "Puzzle", "components": [ { "type": "PuzzleGame", "characters": ["Cow", "Hen"],
                "shadows": ["CowShadow", "Hen"], "restartPanel": "Cow", "nextsceneNo": "PuzzlesRow" } ] })",
         "object \"Puzzle\": PuzzleGame: shadows[1] (Hen) holds no active Drop for its sticker"},
        {kPuzzleStage + R"(,
            { "name": "HenShadow", "components": [ { "type": "SpriteRenderer" },
                { "type": "Drop", "dragItemRef": "CowSticker", "character": "Hen" } ] },
            { "name": "Puzzle", "components": [ { "type": "PuzzleGame", "characters": ["Cow", "Hen"],
                "shadows": ["CowShadow", "HenShadow"], "restartPanel": "Cow", "nextsceneNo": "PuzzlesRow" } ] })",
         "object \"Puzzle\": PuzzleGame: shadows[1]: its sticker CowSticker belongs to an earlier shadow too"},
    };
    // One scratch file serves all cases in turn; opening it for writing empties it, so nothing of
    // the case before remains.
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of this statement. A named stream still
        // open at the check could leave the text in its buffer and the file incomplete.
        std::ofstream(scene) << R"({ "objects": [ )" << c.objects << " ] }";
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        // The real assets are needed because the cases name templates and scenes from them, such
        // as RhymeWayBackPrefab and RhymesRow. Only the scene under test lies outside that folder.
        int broken = CheckAssets(PLIMBLE_TEST_FIXTURES "/../../assets", scene);
        ::testing::internal::GetCapturedStdout();
        // Both captures end before the expectations, so that a failure message reaches the real
        // output. GoogleTest allows one capture per stream at a time, so each must also be closed
        // before the next case opens it. What went to stdout is dropped.
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(broken, 1) << err;
        // Equality, not a search for the text: a second complaint about the same scene would fail
        // the case.
        EXPECT_EQ(err, scene + ": " + c.error + "\n");
    }
}

// A name from a scene file stays in its kind's folder: one that leaves it is refused even
// when the file it leads to is a good template or picture.
TEST(AssetCheck, ANameThatLeavesItsFolderIsBroken) {
    game::RegisterAllComponents();
    const testing::ScratchFolder scratch;
    const std::string assets = PLIMBLE_TEST_FIXTURES "/../../assets";
    // A complete template with one object, so that nothing but its name can be the reason for
    // refusing it. The picture below is whole for the same reason.
    std::ofstream(scratch.Path("outside.json")) << R"({ "objects": [ { "name": "Outside" } ] })";
    std::ofstream(scratch.Path("outside.svg"))
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";
    // The path is measured from the templates folder, and the one for art from its own folder, so
    // that each name would really lead to the scratch file if it were followed. It has to climb
    // out first, and so holds "..". The extension is left off, as in the other names in these
    // scenes.
    const std::string fromTemplates =
        std::filesystem::relative(scratch.Path("outside"), std::filesystem::path(assets) / "templates").string();
    const std::string fromArt = std::filesystem::relative(scratch.Path("outside"), std::filesystem::path(assets) / "art").string();
    // The ending shared by the first two cases; the other three each give their own reason.
    const std::string leaves = " (the name holds \"..\", which leads out of its folder)";
    struct Case {
        // One whole object, braces included, as each case needs no other.
        std::string object;
        std::string error;
    };
    const std::vector<Case> cases = {
        {R"({ "template": ")" + fromTemplates + R"(" })", "object \"#0\": no template \"" + fromTemplates + "\"" + leaves},
        {R"({ "name": "Pic", "components": [ { "type": "SpriteRenderer", "sprite": ")" + fromArt + R"(" } ] })",
         "object \"Pic\": SpriteRenderer.sprite: no sprite \"" + fromArt + "\"" + leaves},
        {R"({ "name": "Pic", "components": [ { "type": "SpriteRenderer", "sprite": "/etc/hostname" } ] })",
         "object \"Pic\": SpriteRenderer.sprite: no sprite \"/etc/hostname\" (the name is an absolute path)"},
        {R"({ "name": "Pic", "components": [ { "type": "SpriteRenderer", "sprite": "..\\abc_far" } ] })",
         "object \"Pic\": SpriteRenderer.sprite: no sprite \"..\\x5cabc_far\" (the name holds a backslash)"},
        {R"({ "name": "Pic", "components": [ { "type": "SpriteRenderer", "sprite": "abc_far\u0000.png" } ] })",
         "object \"Pic\": SpriteRenderer.sprite: no sprite \"abc_far\\x00.png\" (the name holds a control character)"},
    };
    const std::string scene = scratch.Path("scene.json");
    for (const Case& c : cases) {
        // Adds the object to any failure in this pass, since the cases run in one loop and the
        // line number alone would not tell them apart.
        SCOPED_TRACE(c.object);
        std::ofstream(scene) << R"({ "objects": [ )" << c.object << " ] }";
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        // The same assets path that the relative names were worked out from; with another folder
        // they would no longer lead to the scratch files.
        const int broken = CheckAssets(assets, scene);
        ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The error text is added to the failure, so a wrong count shows what was reported
        // instead.
        EXPECT_EQ(broken, 1) << err;
        EXPECT_EQ(err, scene + ": " + c.error + "\n");
    }
}

}  // namespace
}  // namespace plimble
