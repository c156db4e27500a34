// The music channel through the game: the home screen, the menus and the puzzles each loop
// their gentle music; a rhyme plays its song alone, and going back brings the menu's music
// back without the song; at each change the outgoing music fades out before it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "core/GameManager.h"
#include "core/SceneIndex.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DurableWriter.h"
#include "platform/services/Services.h"
#include "testing/ScratchFolder.h"

namespace plimble {
namespace {

using testing::TestWorld;

// The clips playing on the music channel, with " (looped)" after those that loop.
std::vector<std::string> MusicPlaying(TestWorld& t) {
    std::vector<std::string> playing;
    for (SoundSource* source : t->FindComponents<SoundSource>())
        if (source->channel == SoundChannel::Music && source->IsPlaying() && source->clip)
            playing.push_back(source->clip->name + (source->loop ? " (looped)" : ""));
    return playing;
}

TEST(SceneMusic, EachSceneLoopsItsMusicOrPlaysItsSongAlone) {
    struct Case {
        const char* scene;
        const char* music;
    };
    for (const Case c : {Case{"MainScene", "music_home (looped)"}, Case{"MenuRhymes", "music_menu (looped)"},
                         Case{"MenuPuzzles", "music_menu (looped)"}, Case{"PuzzlesMary", "music_puzzles (looped)"},
                         Case{"PuzzlesYankee", "music_puzzles (looped)"}, Case{"RhymesMary", "song_mary"}}) {
        SCOPED_TRACE(c.scene);
        TestWorld t{PLIMBLE_ASSETS_DIR};
        t->Scenes().LoadFileNow(std::string(PLIMBLE_ASSETS_DIR "/scenes/") + c.scene + ".json");
        t.RunUntil(1);
        EXPECT_EQ(MusicPlaying(t), std::vector<std::string>{c.music});
    }
}

TEST(SceneMusic, ARhymeTakesOverFromTheMenusMusicAndHandsItBack) {
    TestWorld t{PLIMBLE_ASSETS_DIR};
    testing::ScratchFolder data;
    t->GetServices().dataFolder = std::make_unique<DataFolder>(data.Path());
    t->Scenes().LoadCatalogue();
    t->Scenes().LoadNow(static_cast<int>(SceneIndex::MainScene));  // brings the app controller
    t.Frame();
    const auto change = [&](SceneIndex to) {
        std::vector<Ref<SoundSource>> outgoing;
        for (SoundSource* source : t->FindComponents<SoundSource>())
            if (source->channel == SoundChannel::Music && source->IsPlaying()) outgoing.emplace_back(source);
        EXPECT_FALSE(outgoing.empty());
        GameManager::instance->LoadLevel(to);
        float loudestAtTheEnd = 0;
        for (int frame = 0; frame < 120 && t->Scenes().Active().index != static_cast<int>(to); ++frame) {
            loudestAtTheEnd = 0;
            for (const Ref<SoundSource>& source : outgoing)
                if (source) loudestAtTheEnd = std::max(loudestAtTheEnd, source->volume);
            t.Frame();
        }
        EXPECT_LT(loudestAtTheEnd, 0.1f) << "the outgoing music stops short";
        t.Frame();
        return MusicPlaying(t);
    };
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(change(SceneIndex::MenuRhymes), std::vector<std::string>{"music_menu (looped)"});
    EXPECT_EQ(change(SceneIndex::RhymesTwinkle), std::vector<std::string>{"song_twinkle"});
    EXPECT_EQ(change(SceneIndex::MenuRhymes), std::vector<std::string>{"music_menu (looped)"});
    t->GetServices().writer->Flush();
}

}  // namespace
}  // namespace plimble
