// The in-house ad against a scripted server: the list file's forms, the saved record's rule
// for ad numbers, the odd-launch rule, done ads, the overlay with its close control and its
// gate buttons, and the outside input it refuses (ids that name other files, click addresses
// that are not store or web pages).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdInHouseCanvas.h"
#include "ads/AdsRig.h"
#include "core/DataHelper.h"
#include "menus/PressandHold.h"
#include "platform/core/World.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace plimble {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using testing::AdsRig;

// Four bytes a pixel, all 200: the tests look at a picture's size and identity, not at its
// colours.
std::shared_ptr<Texture> Picture(int width, int height) {
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->rgba.assign(static_cast<size_t>(width * height * 4), 200);
    return texture;
}

// The data folder outlives the rigs. Launch builds a new rig on the same folder, so a record or
// picture left by one launch is there for the next unless ClearData runs between them.
class AdInHouseTest : public ::testing::Test {
protected:

    // A launch whose server answers the list file with `body` and every picture named in
    // `pictures` with a 16 x 9 picture; the stored record is `stored`.
    AdsRig& Launch(const std::string& body, const GameData& stored = {}, std::vector<std::string> pictures = {"abc"}) {
        // One launch at a time: the controller is one per process.
        rig.reset();
        rig = std::make_unique<AdsRig>(dataDir);
        // An empty record is not written, so whatever the folder already holds stays in force.
        if (stored != GameData{}) rig->Store(stored);
        folder = rig->Setting("inHouseAdFolderUrl");
        // The answers are scripted before the launch, which is when the list is asked for.
        rig->web->Script(folder + AdInHouse::kListFileName, ScriptedResponse::Text(200, body));
        for (const std::string& id : pictures)
            rig->web->Script(folder + id + ".png", ScriptedResponse::Picture(Picture(16, 9), "png bytes of " + id));
        rig->Launch();
        // The tests read the outcome right after Launch, so these frames must cover the list's
        // answer and then the picture's, whose address depends on the recorded id.
        rig->t.RunFrames(5);
        return *rig;
    }
    [[nodiscard]] bool Requested(const std::string& url) const {
        const auto& all = rig->web->Requested();
        return std::find(all.begin(), all.end(), url) != all.end();
    }
    [[nodiscard]] std::string List() const { return folder + AdInHouse::kListFileName; }
    // A first launch again: no record, no cached picture.
    void ClearData() const {
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }

    testing::ScratchFolder scratch;
    fs::path dataDir = scratch.Folder();
    // Declared after the scratch folder and so destroyed before it: the rig never outlives its
    // files.
    std::unique_ptr<AdsRig> rig;
    std::string folder;
};

TEST_F(AdInHouseTest, TheListFileIsSplitAtSemicolonsAndTakenAsItStands) {
    struct Case {
        const char* body;
        int number;  // recorded; 0: nothing recorded
        const char* id;
        const char* url;
    };
    // A missing or empty third field gives a market address made from the id, and a fourth field
    // is ignored. White space and a plus sign around the number are accepted, while a line break
    // in the address is kept. A body without a semicolon records nothing and, unlike a bad number,
    // logs nothing.
    const Case cases[] = {
        {"12;abc", 12, "abc", "market://details?id=abc"},
        {"12;abc;x", 12, "abc", "x"},
        {"12;abc;", 12, "abc", "market://details?id=abc"},
        {"12;abc;https://www.example.com/\n", 12, "abc", "https://www.example.com/\n"},
        {"12;abc;x;y", 12, "abc", "x"},
        {" +12\t;abc", 12, "abc", "market://details?id=abc"},
        {"", 0, "", ""},
        {"12abc", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The good cases all use number 12. Without a clean folder the second one would meet a
        // number already recorded and keep the first one's address.
        ClearData();
        Launch(c.body);
        const GameData& record = rig->Record();
        EXPECT_EQ(record.inHouseAdNumber, c.number);
        EXPECT_EQ(record.inHouseFileId, c.id);
        EXPECT_EQ(record.inHouseAdURL, c.url);
        // Read back from disk, since the record in memory could be right without having been
        // saved.
        EXPECT_EQ(DataHelper::Load().inHouseAdNumber, c.number) << "saved";
        EXPECT_EQ(Requested(folder + "abc.png"), c.number != 0);
        EXPECT_EQ(rig->Game().isInHouseAdReady, c.number != 0);
        EXPECT_EQ(rig->InHouse().adImage != nullptr, c.number != 0);
        EXPECT_THAT(rig->Messages(), IsEmpty());
    }
}

TEST_F(AdInHouseTest, AFirstFieldThatIsNoInt32LogsTheBodyAndTheErrorAndChangesNothing) {
    const std::string bad = "Either Text file is not present or Data is not correct in the file ";
    struct Case {
        const char* body;
        std::string error;
    };
    // The two errors differ by cause: text that is no number, an empty field included, and a
    // number out of range. 2147483648 is one more than the largest 32-bit value.
    const Case cases[] = {
        {"twelve;abc", bad + "Input string was not in a correct format."},
        {";abc", bad + "Input string was not in a correct format."},
        {"2147483648;abc", bad + "Value was either too large or too small for an Int32."},
        {"99999999999999999999999;abc", bad + "Value was either too large or too small for an Int32."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Launch(c.body);
        // The order counts: first the body as received, then the error. No ClearData is needed
        // here, as none of these bodies records anything.
        EXPECT_THAT(rig->Messages(), ::testing::ElementsAre(c.body, c.error));
        EXPECT_EQ(rig->Record().inHouseAdNumber, 0);
        EXPECT_FALSE(rig->Game().isInHouseAdReady);
    }
    // The two limits themselves are still accepted, with white space around them as well.
    EXPECT_EQ(ParseAdNumber("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseAdNumber(" 2147483647\n"), INT32_MAX);
}

// The bodies try parent steps, both kinds of slash, a trailing line break, the saved record's own
// name and a character that reverses the text direction. Each must be turned down before a picture
// is asked for or a file is written.
TEST_F(AdInHouseTest, AnIdThatCouldNameAnotherFileIsRefusedAndNothingIsWritten) {
    for (const char* body :
         {"12;../../outside", "12;a/b", "12;..\\evil", "12;abc\n", "12;savedGame.dat;x", "12;gpj\u202E" "exe"}) {
        SCOPED_TRACE(body);
        ClearData();
        Launch(body);
        EXPECT_EQ(rig->Record().inHouseAdNumber, 0);
        // An ASSERT, because the next line reads the first message and must not run on an empty
        // list.
        ASSERT_EQ(rig->Messages().size(), 1u);
        EXPECT_TRUE(rig->Messages()[0].starts_with("In-house ad not used, its id is refused (")) << rig->Messages()[0];
        EXPECT_EQ(rig->web->Requested().size(), 1u) << "the list file only";
        // The record's file may be there, so names that begin with its name pass; a picture or any
        // other file fails the test.
        for (const auto& entry : fs::directory_iterator(dataDir))
            EXPECT_TRUE(entry.path().filename().string().starts_with("savedGame.dat")) << entry.path();
    }
}

TEST_F(AdInHouseTest, TheListIsReadAsTextSoTheStoredRecordIsTheOneInUse) {
    // Bytes that are not valid UTF-8 turn into U+FFFD, the bytes EF BF BD. The lone FF is
    // replaced; C3 opens a two-byte sequence that "(" cannot continue, so C3 is replaced and "("
    // stays. The picture is scripted under the replaced name, as that is the one requested.
    Launch("12;ab\xff;https://x.example/\xc3(", {}, {"ab\xef\xbf\xbd"});
    EXPECT_EQ(rig->Record().inHouseFileId, "ab\xef\xbf\xbd");
    EXPECT_EQ(rig->Record().inHouseAdURL, "https://x.example/\xef\xbf\xbd(");
    // Saving and loading must not alter the text again, or the next launch would look for another
    // picture.
    EXPECT_EQ(DataHelper::Load(), rig->Record());
    EXPECT_TRUE(fs::exists(dataDir / "ab\xef\xbf\xbd.png"));
}

TEST_F(AdInHouseTest, AFailedListDownloadLogsItsErrorAndLeavesTheRecord) {
    GameData stored;
    // An even count, so this launch does ask for the list although an ad is recorded.
    stored.timesPlayed = 2;
    stored.inHouseAdNumber = 7;
    stored.inHouseFileId = "old";
    // Set up by hand because Launch can only script a list that arrives.
    rig = std::make_unique<AdsRig>(dataDir);
    rig->Store(stored);
    rig->web->Script(rig->Setting("inHouseAdFolderUrl") + AdInHouse::kListFileName,
                     ScriptedResponse::NetworkError("connection refused"));
    rig->Launch();
    rig->t.RunFrames(3);
    EXPECT_TRUE(rig->Logged("connection refused"));
    EXPECT_FALSE(rig->Game().isInHouseAdReady);
    // Compares the whole record, so the play count and the other fields must be untouched as well.
    EXPECT_EQ(rig->Record(), stored);

    // The first controller has to go before the second rig launches.
    rig.reset();
    AdsRig offline(dataDir, AdsRig::Options{true, false, true});
    offline.Launch();
    EXPECT_TRUE(offline.Logged("No Connection Internet"));
    // Without a connection the list is not even requested, which sets this case apart from a
    // download that fails.
    EXPECT_THAT(offline.web->Requested(), IsEmpty());
}

TEST_F(AdInHouseTest, OnlyANewNumberChangesTheRecordAndClearsItsDoneFlag) {
    GameData stored;
    stored.timesPlayed = 2;  // even: the list is read
    stored.inHouseAdNumber = 12;
    stored.inHouseFileId = "old";
    stored.inHouseAdURL = "market://details?id=old";

    // Both pictures are available, so the requests show which id was chosen, not which file
    // happened to exist.
    Launch("12;abc;https://new.example/", stored, {"old", "abc"});
    EXPECT_EQ(rig->Record(), stored) << "the same number keeps its id and address";
    EXPECT_TRUE(Requested(folder + "old.png"));
    EXPECT_FALSE(Requested(folder + "abc.png"));

    // Launch stores this record over the one on disk, so each step starts from ad 12 and not from
    // the result of the step before.
    stored.isInHouseAdClicked = true;
    Launch("12;abc", stored, {"old", "abc"});
    EXPECT_TRUE(rig->Record().isInHouseAdClicked);
    EXPECT_EQ(rig->web->Requested().size(), 1u) << "a done ad's picture is not fetched";
    EXPECT_FALSE(rig->Game().isInHouseAdReady);

    // 13 differs from the recorded 12, so the id is replaced and the done flag falls; the new ad's
    // picture is then fetched.
    Launch("13;abc", stored, {"old", "abc"});
    EXPECT_FALSE(rig->Record().isInHouseAdClicked);
    EXPECT_EQ(rig->Record().inHouseAdNumber, 13);
    EXPECT_EQ(rig->Record().inHouseFileId, "abc");
    EXPECT_EQ(DataHelper::Load(), rig->Record());
    EXPECT_TRUE(Requested(folder + "abc.png"));
    EXPECT_TRUE(rig->Game().isInHouseAdReady);
}

TEST_F(AdInHouseTest, AnOddLaunchWithARecordedAdFetchesNoListFile) {
    GameData stored;
    stored.timesPlayed = 3;
    stored.inHouseAdNumber = 12;
    stored.inHouseFileId = "old";
    // The list offers 13, so reading it by mistake would show in the record as well as in the
    // requests.
    Launch("13;abc", stored, {"old", "abc"});
    EXPECT_FALSE(Requested(List()));
    EXPECT_TRUE(Requested(folder + "old.png"));
    EXPECT_EQ(rig->Record().inHouseAdNumber, 12);

    stored.inHouseAdNumber = 0;  // nothing recorded yet: the list is read whatever the count
    Launch("13;abc", stored, {"old", "abc"});
    EXPECT_TRUE(Requested(List()));
    EXPECT_EQ(rig->Record().inHouseAdNumber, 13);
}

TEST_F(AdInHouseTest, TheOverlayShowsThePictureAndItsCloseControlKeepsTheAdReady) {
    Launch("12;abc");
    AdInHouse& ads = rig->InHouse();
    // The second round proves that closing the overlay leaves the ad fit to be shown again.
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        ads.ShowInHouseAdCanvas();
        rig->t.Frame();
        ASSERT_TRUE(ads.InHouseCanvas());
        EXPECT_TRUE(GameManager::TapsBlocked());
        const Image* picture = rig->t->Find("InHouseAd/Frame/Picture")->GetComponent<Image>();
        ASSERT_TRUE(picture->sprite);
        EXPECT_EQ(picture->sprite->texture, ads.adImage);
        // The sprite covers the whole 16 x 9 picture; at 100 pixels a unit that is 0.16 by 0.09
        // units, centred on its pivot.
        EXPECT_FLOAT_EQ(picture->sprite->widthPixels, 16);
        EXPECT_FLOAT_EQ(picture->sprite->heightPixels, 9);
        EXPECT_FLOAT_EQ(picture->sprite->pixelsPerUnit, 100);
        EXPECT_EQ(picture->sprite->pivot, (Vector2{0.5f, 0.5f}));

        const Button* close = rig->t->Find("InHouseAd/Frame/Close")->GetComponent<Button>();
        // Calls what the control is bound to directly, without a pointer event, and each binding
        // must report success.
        for (const OperationBinding& binding : close->onPress) EXPECT_TRUE(binding.Invoke());
        rig->t.Frame();
        EXPECT_FALSE(rig->t->Find("InHouseAd"));
        EXPECT_FALSE(GameManager::TapsBlocked());
        // Closing is not an answer to the ad: unlike the gate's buttons it leaves the done flag
        // alone.
        EXPECT_FALSE(rig->Record().isInHouseAdClicked);
        EXPECT_TRUE(rig->Game().isInHouseAdReady);
    }
}

// The gate's buttons on the overlay: 11 opens the ad's page, 10 dismisses it; either way the
// ad is done, saved, and the overlay goes. Only store and web pages are opened.
TEST_F(AdInHouseTest, TheGateButtonsOpenOrDismissTheAdForGood) {
    struct Case {
        const char* body;
        const char* button;
        std::vector<std::string> opened;
        const char* logged;
    };
    // The first case has no address of its own and opens the market page made from its id. The
    // script address, the file address and the web address with a direction-reversing character
    // open nothing and are logged.
    const Case cases[] = {
        {"12;abc", "OpenButton", {"market://details?id=abc"}, nullptr},
        {"12;abc;https://www.example.com/app", "OpenButton", {"https://www.example.com/app"}, nullptr},
        {"12;abc;javascript:alert(1)", "OpenButton", {},
         "Not opened, not an http, https or market address: javascript:alert(1)"},
        {"12;abc;file:///etc/passwd", "OpenButton", {}, "Not opened, not an http, https or market address: file:///etc/passwd"},
        {"12;abc;https://www.example.com/\u202Egpj.exe", "OpenButton", {},
         "Not opened, not an http, https or market address: https://www.example.com/\u202Egpj.exe"},
        {"12;abc", "NeverButton", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.button);
        // The case before left ad 12 marked as done, and with the same number it would not become
        // ready again.
        ClearData();
        Launch(c.body);
        rig->InHouse().ShowInHouseAdCanvas();
        rig->t.Frame();
        // Drops the launch's lines, so that the expected message can only come from the press.
        rig->t->GetLog().ClearLines();
        // The press is never released: the button acts after being held, and the 2.1 seconds that
        // follow are long enough for it.
        rig->t->Find(std::string("InHouseAd/") + c.button)->GetComponent<PressandHold>()->OnPress({});
        rig->t.RunUntil(rig->t.Time() + 2.1);
        EXPECT_EQ(rig->urls->opened, c.opened);
        if (c.logged) { EXPECT_TRUE(rig->Logged(c.logged)); }
        // Holds for every case, so an ad whose address was not opened is done as well.
        EXPECT_TRUE(rig->Record().isInHouseAdClicked);
        EXPECT_TRUE(DataHelper::Load().isInHouseAdClicked) << "saved";
        EXPECT_FALSE(rig->t->Find("InHouseAd"));
        EXPECT_FALSE(GameManager::TapsBlocked());
    }
}

}  // namespace
}  // namespace plimble
