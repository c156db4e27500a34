#pragma once
// The scenes by build number: a scene is loaded by its number, which is its place in
// assets/scenes/catalogue.json. PuzzlesABCSong is declared before PuzzlesYankee yet built
// after it: the values are the build order, not the order of declaration. What kind of scene
// a number is (rhyme, puzzle) and which changes of scene bring an interstitial are said here
// once, for the controller, the ads and the soak alike.

#include <array>
#include <cstdint>
#include <utility>

#include "platform/content/FieldNames.h"

namespace plimble {

enum class SceneIndex : int32_t {
    MainScene = 0,
    MenuRhymes = 1,
    MenuPuzzles = 2,
    RhymesABCSong = 3,
    RhymesTwinkle = 4,
    RhymesMary = 5,
    RhymesRow = 6,
    RhymesTisket = 7,
    RhymesSkipToMy = 8,
    RhymesFarmerDell = 9,
    RhymesMcDonald = 10,
    RhymesYankee = 11,
    PuzzlesTwinkle = 12,
    PuzzlesSkipToMy = 13,
    PuzzlesRow = 14,
    PuzzlesTisket = 15,
    PuzzlesMary = 16,
    PuzzlesFarmerDell = 17,
    PuzzlesMcDonald = 18,
    PuzzlesABCSong = 20,
    PuzzlesYankee = 19,
    Z_NoScene = 100,  // no scene; never loaded
};

// Rhyme scenes are exactly 3 to 11, puzzle scenes exactly 12 to 20.
[[nodiscard]] constexpr bool IsRhyme(SceneIndex scene) {
    return scene >= SceneIndex::RhymesABCSong && scene <= SceneIndex::RhymesYankee;
}
[[nodiscard]] constexpr bool IsPuzzle(SceneIndex scene) {
    return scene >= SceneIndex::PuzzlesTwinkle && scene <= SceneIndex::PuzzlesABCSong;
}

// An interstitial is requested on the way to every scene but a rhyme and the puzzles menu: to
// the home screen, the rhymes menu and every puzzle.
[[nodiscard]] constexpr bool IsInterstitialOnTheWayTo(SceneIndex scene) {
    return !IsRhyme(scene) && scene != SceneIndex::MenuPuzzles;
}

template <>
struct EnumNames<SceneIndex> {
    static constexpr std::array<std::pair<const char*, SceneIndex>, 22> values{{
        {"MainScene", SceneIndex::MainScene},
        {"MenuRhymes", SceneIndex::MenuRhymes},
        {"MenuPuzzles", SceneIndex::MenuPuzzles},
        {"RhymesABCSong", SceneIndex::RhymesABCSong},
        {"RhymesTwinkle", SceneIndex::RhymesTwinkle},
        {"RhymesMary", SceneIndex::RhymesMary},
        {"RhymesRow", SceneIndex::RhymesRow},
        {"RhymesTisket", SceneIndex::RhymesTisket},
        {"RhymesSkipToMy", SceneIndex::RhymesSkipToMy},
        {"RhymesFarmerDell", SceneIndex::RhymesFarmerDell},
        {"RhymesMcDonald", SceneIndex::RhymesMcDonald},
        {"RhymesYankee", SceneIndex::RhymesYankee},
        {"PuzzlesTwinkle", SceneIndex::PuzzlesTwinkle},
        {"PuzzlesSkipToMy", SceneIndex::PuzzlesSkipToMy},
        {"PuzzlesRow", SceneIndex::PuzzlesRow},
        {"PuzzlesTisket", SceneIndex::PuzzlesTisket},
        {"PuzzlesMary", SceneIndex::PuzzlesMary},
        {"PuzzlesFarmerDell", SceneIndex::PuzzlesFarmerDell},
        {"PuzzlesMcDonald", SceneIndex::PuzzlesMcDonald},
        {"PuzzlesABCSong", SceneIndex::PuzzlesABCSong},
        {"PuzzlesYankee", SceneIndex::PuzzlesYankee},
        {"Z_NoScene", SceneIndex::Z_NoScene},
    }};
};

}  // namespace plimble
