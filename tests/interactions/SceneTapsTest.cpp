// Every rhyme scene and the home screen answer a child's taps before, during and after the
// story: each tappable prop and each main character, tapped in a headless run, changes
// something of its own (a turn, a tint, a bounce, an animation, what it shows) or makes a
// sound, where the same run without the tap does not.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "platform/content/Json.h"
#include "testing/HeadlessRun.h"

namespace plimble {
namespace {

// Paths of what answers a tap, at a moment: seconds after the scene goes live.
struct Moment {
    double seconds;
    std::vector<std::string> props;
};

struct SceneTaps {
    const char* scene;
    std::vector<Moment> moments;  // before, during and after the story
};

// Failure messages name the scene.
void PrintTo(const SceneTaps& taps, std::ostream* out) { *out << taps.scene; }

const std::vector<SceneTaps>& Scenes() {
    static const std::vector<SceneTaps> scenes = {
        {"RhymesMary",
         {{3, {"Sun", "Clouds/Cloud1", "Clouds/Cloud2", "Lamb", "Traffic/Car"}},
          {36, {"Sun", "Bus", "Clouds/Cloud1"}},
          {130, {"Sun", "Lamb", "Near/School/Bell", "Mary"}}}},
        {"RhymesTisket",
         {{3, {"ParkGround/Ground0/Pinwheel/Sails", "ParkGround/Ground0/Daisy2", "ParkNear/Near0/Duck", "Mary",
               "ParkGround/Ground0/Boy"}},
          {52, {"ParkGround/Ground1/Pinwheel/Sails", "ParkGround/Ground1/Daisy2"}},
          {157, {"ParkGround/Ground0/Daisy3", "ParkNear/Near0/Duck", "Mary", "ParkGround/Ground0/Boy"}}}},
        {"RhymesABCSong",
         {{3, {"Scenery/Ground/Toys0/Block", "Scenery/Ground/Toys0/Ball", "Scenery/Ground/Toys0/Flower1", "Clouds/Cloud1"}},
          {30, {"Scenery/Ground/Toys1/BlockRed", "Scenery/Ground/Toys1/Flower2"}},
          {60, {"Scenery/Ground/Smalls/c"}},
          {84, {"Scenery/Ground/Toys3/Ball", "Clouds/Cloud2"}}}},
        {"RhymesSkipToMy",
         {{3, {"Near/Near0/Duck", "Near/Near0/Duckling1", "Near/Near0/Windmill/Sails", "Clouds/Cloud1", "Mary"}},
          {80, {"Near/Near1/Duckling2", "Near/Near1/Windmill/Sails"}},
          {168, {"Near/Near2/Duck", "Clouds/Cloud2", "Mary"}}}},
        {"RhymesFarmerDell",
         {{3, {"FarmSky/CloudA", "FarmSky/CloudB", "Rig/Tractor"}},
          {20, {"FarmNear/Near1/WindWheel"}},
          {51, {"FarmGround/Cow", "Rig/Tractor"}},
          {61, {"FarmGround/Dog"}},
          {71, {"FarmGround/Cat"}},
          {81, {"FarmGround/Mouse"}},
          {112, {"FarmSky/CloudC", "Rig/Tractor"}}}},
        {"RhymesMcDonald",
         {{3, {"Sky/Sun", "Ground/Animals/Cow", "Ground/Sunflowers/Sunflower1", "Ground/Sunflowers/Sunflower2", "McDonald"}},
          {45, {"Sky/Sun", "Ground/Animals/Pig"}},
          {143, {"Ground/Sunflowers/Sunflower8", "Ground/Animals/Pig2", "McDonald"}}}},
        {"RhymesTwinkle",
         {{3, {"NightSky/Sky0/Moon", "NightSky/Sky0/Little1", "NightNear/Near0/Owl", "NightNear/Near0/Firefly0", "Star"}},
          {65, {"NightSky/Sky0/Little3", "NightNear/Near0/Owl"}},
          {138, {"NightSky/Sky0/Moon", "NightSky/Sky0/Little5", "Star"}}}},
        {"RhymesRow",
         {{3, {"Near/Near0/Family/Duck", "Near/Near0/Family/Duckling1", "Ground/Ground0/Frog/Body", "Ground/Ground0/Lily2", "Boat"}},
          {65, {"Near/Near0/Family/Duck", "Ground/Ground0/Frog/Body"}},
          {125, {"Near/Near0/Family/Duckling2", "Ground/Ground0/Lily2", "Boat"}}}},
        {"RhymesYankee",
         {{3, {"TownGround/Ground0/Waver", "TownGround/Ground0/Jumper", "TownGround/Ground0/Swayer", "TownNear/Near0/Bunting0",
               "Yankee"}},
          {60, {"TownGround/Ground2/Waver", "TownNear/Near1/Bunting1"}},
          {127, {"TownGround/Ground4/Jumper", "TownNear/Near2/Bunting1", "Yankee"}}}},
        {"MainScene", {{3, {"Mary", "Lamb"}}}},
    };
    return scenes;
}

// What a dump says about each object: its path and the rest of its entry.
std::vector<std::pair<std::string, std::string>> Entries(const Json& dump) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const Json& object : dump["objects"]) entries.emplace_back(object["path"].get<std::string>(), object.dump());
    return entries;
}

// Whether the tapped run differs from the quiet one in `prop` or below it, in a sound that
// plays, or in an object the tap made.
bool Answered(const Json& quiet, const Json& tapped, const std::string& prop) {
    std::set<std::string> quietEntries;
    for (const auto& [path, entry] : Entries(quiet)) quietEntries.insert(path + entry);
    for (const auto& [path, entry] : Entries(tapped)) {
        if (quietEntries.count(path + entry)) continue;
        const bool own = path == prop || path.starts_with(prop + "/");
        if (own || entry.find("\"isPlaying\":true") != std::string::npos) return true;
    }
    return Entries(tapped).size() != Entries(quiet).size();
}

class SceneTapsTest : public testing::HeadlessRun, public ::testing::WithParamInterface<SceneTaps> {
protected:
    // A headless run of the scene with `input`, dumped at `at`.
    Json RunAndDump(const std::string& name, const std::string& input, double at) {
        const std::string script = Path(name + ".txt"), dump = Path(name + ".json");
        Write(name + ".txt", input);
        const auto [code, err] = Run({"--headless", "--offline", "--seconds", std::to_string(at + 0.1), "--scene",
                                      GetParam().scene, "--data-dir", Path(name), "--input", script, "--dump-state",
                                      std::to_string(at) + ":" + dump});
        EXPECT_EQ(code, 0) << err;
        return Json::parse(Read(dump));
    }
};

constexpr double kGoesLive = 1;     // the home screen and the loading overlay, at most
constexpr double kAnswerTime = 0.2;  // seconds from a tap to its dump: shorter than any answer

TEST_P(SceneTapsTest, EachPropAnswersATapBeforeDuringAndAfterTheStory) {
    for (const Moment& moment : GetParam().moments) {
        const double tap = kGoesLive + moment.seconds, at = tap + kAnswerTime;
        const Json quiet = RunAndDump("quiet", "", at);
        for (const std::string& prop : moment.props) {
            SCOPED_TRACE(prop + " at " + std::to_string(moment.seconds));
            const Json tapped = RunAndDump("tapped", std::to_string(tap) + " tap @" + prop + "\n", at);
            EXPECT_TRUE(Answered(quiet, tapped, prop));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneTapsTest, ::testing::ValuesIn(Scenes()),
                         [](const ::testing::TestParamInfo<SceneTaps>& scene) { return std::string(scene.param.scene); });

}  // namespace
}  // namespace plimble
