// The window's close request as the whole game answers it, headless with "close" in the
// input script: with the exit lock on it opens the grown-ups' hold popup and only a full hold
// quits; with the lock off it quits at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/nrbf/GameDataNrbf.h"
#include "platform/content/Json.h"
#include "testing/FileBytes.h"
#include "testing/HeadlessRun.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;

class CloseRequest : public testing::HeadlessRun {
protected:
    // A run of --seconds 10 from a data folder whose record has the lock as given; the log and
    // a dump at 5 s are read back.
    struct Outcome {
        int code;
        std::string log;
        Json dump;
    };
    Outcome Play(bool isLockOff, const std::string& script) {
        const std::string data = Path("data");
        fs::create_directories(data);
        const GameData record{0, false, false, isLockOff, 0, "", "", false};
        testing::WriteFileBytes(data + "/savedGame.dat", GameDataNrbf::Write(record, kGameRecordLibrary));
        Write("input.txt", script);
        auto [code, err] = Run({"--headless", "--offline", "--seconds", "10", "--data-dir", data, "--input",
                                Path("input.txt"), "--log", Path("run.log"), "--dump-state", "5:" + Path("at5.json")});
        EXPECT_TRUE(err.find("plimble: ") == std::string::npos || err.find("warning: the run ended") != std::string::npos)
            << err;
        return {code, Read(Path("run.log")), Json::parse(Read(Path("at5.json")))};
    }
    static bool HasPopUp(const Json& dump) {
        for (const Json& o : dump["objects"])
            if (o["path"] == "PopUp/Panel/Hold") return true;
        return false;
    }
};

TEST_F(CloseRequest, WithTheLockOnOpensTheHoldPopupAndOnlyAFullHoldQuits) {
    // A short press lets go before the two seconds; the close request again opens no second popup.
    const Outcome o = Play(false, "2 close\n3 hold @PopUp/Panel/Hold 0.5\n3.8 close\n6 hold @PopUp/Panel/Hold 2.3\n");
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.log.find(" [system] close requested\n"), std::string::npos) << o.log;
    EXPECT_TRUE(HasPopUp(o.dump)) << "the popup is up after a short press";
    int popups = 0;
    for (const Json& ob : o.dump["objects"]) popups += ob["path"] == "PopUp" ? 1 : 0;
    EXPECT_EQ(popups, 1);
    const size_t quit = o.log.find(" [system] quit\n");
    ASSERT_NE(quit, std::string::npos) << o.log;
    const double at = std::stod(o.log.substr(o.log.rfind('\n', quit) + 1));
    EXPECT_GE(at, 8.0 - 0.05) << "not before the full hold (from 6 s) ends: " << o.log;
}

TEST_F(CloseRequest, WithTheLockOffQuitsAtOnce) {
    const Outcome o = Play(true, "2 close\n");
    EXPECT_EQ(o.code, 0);
    const size_t quit = o.log.find(" [system] quit\n");
    ASSERT_NE(quit, std::string::npos) << o.log;
    EXPECT_LT(std::stod(o.log.substr(o.log.rfind('\n', quit) + 1)), 2.1) << o.log;
    EXPECT_FALSE(HasPopUp(o.dump));
}

}  // namespace
}  // namespace plimble
