#pragma once
// A song's words as they are sung: words/<song>.json, beside the song audio/<song>.json,
// each syllable matched to a note of the tune (see AudioClip::sung).
//   { "verses": [
//       "Ma-ry had a lit-tle lamb, lit-tle lamb, lit-tle lamb, / Ma-ry had a lit-tle lamb, its fleece was white as snow.",
//       "^It fol-lowed her to school one day, ..." ] }
// A verse is words between spaces; "/" ends a line as it is shown. "-" parts a word into
// syllables (and is not shown), "=" parts them and is shown ("A=tis-ket"). Each syllable is sung
// on a note of its own; every "_" after it holds it over one note more ("takes_", "W__"); a
// word written "^It" is sung quickly on the note of the syllable after it. The song's verses
// sing these in turn, starting again from the first when there are fewer of them. Loading
// checks every verse against the song's notes: the counts must match.

#include <memory>
#include <string>
#include <vector>

namespace plimble {

class Assets;

struct WordsVerse {
    std::vector<std::string> words;             // as shown, in order
    std::vector<int> lineOf;                    // each word's line, from 0
    std::vector<std::vector<int>> notes;        // for each note sung: the words it lights
    [[nodiscard]] int Lines() const { return lineOf.empty() ? 0 : lineOf.back() + 1; }
};

struct SongWords {
    static constexpr const char* kKind = "song's words";

    std::string name;  // the song's
    std::vector<WordsVerse> verses;

    // What the song's verse `verse` (from 0) sings.
    [[nodiscard]] const WordsVerse& ForVerse(int verse) const;

    // Reads words/<name>.json and checks it against audio/<name>.json; throws AssetError.
    static std::shared_ptr<const SongWords> Load(Assets& assets, const std::string& name);
};

}  // namespace plimble
