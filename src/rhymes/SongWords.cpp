/*
 * Reads a song's words from JSON, splits them into syllables and gives each note of a verse the
 * list of words it lights. Load parses the verses first, then fetches the song of the same name
 * and compares note counts, so a mismatch is reported at loading and not while singing. ForVerse
 * is the one place where a song's verse is mapped to its words, and the check uses it too.
 */
#include "rhymes/SongWords.h"

#include <algorithm>
#include <sstream>

#include "platform/audio/AudioClip.h"
#include "platform/content/AssetFile.h"
#include "platform/content/Assets.h"

namespace plimble {

namespace {

constexpr char kHidden = '-';   // parts syllables, not shown
constexpr char kShown = '=';    // parts syllables, shown as a hyphen
constexpr char kHeld = '_';     // holds a syllable over one note more
constexpr char kPickup = '^';   // the word is sung on the next syllable's note
constexpr std::string_view kLineEnd = "/";

// Takes the text token by token. In "^It fol-lowed" It is word 0 and followed is word 1; the notes
// become {0, 1} and {1}.
WordsVerse ReadVerse(const AssetFile& f, const std::string& text, const std::string& where) {
    WordsVerse verse;
    std::istringstream in(text);
    std::string token;
    int line = 0;
    std::vector<int> waiting;  // pickup words waiting for their note
    while (in >> token) {
        if (token == kLineEnd) {
            // The line advances only if the current one has a word, so a leading or doubled "/"
            // makes no empty line.
            if (!verse.words.empty() && verse.lineOf.back() == line) ++line;
            continue;
        }
        const bool isPickup = token.front() == kPickup;
        if (isPickup) token.erase(0, 1);
        std::string shown;
        std::vector<int> notes;  // notes each syllable of the word takes
        std::string syllable;
        // Closes the syllable gathered so far: "takes_" adds "takes" and 1 + 1 = 2 notes. Marks
        // with no letters between them, as in "a--b", or a lone "_" leave nothing to sing and
        // fail.
        const auto endSyllable = [&] {
            const auto held = static_cast<int>(std::count(syllable.begin(), syllable.end(), kHeld));
            std::erase(syllable, kHeld);
            if (syllable.empty()) f.Fail(where, "an empty syllable in " + Quoted(token));
            shown += syllable;
            notes.push_back(1 + held);
            syllable.clear();
        };
        for (char c : token) {
            if (c == kHidden || c == kShown) {
                endSyllable();
                if (c == kShown) shown += '-';
            } else {
                syllable += c;
            }
        }
        endSyllable();
        const int word = static_cast<int>(verse.words.size());
        verse.words.push_back(shown);
        verse.lineOf.push_back(line);
        if (isPickup) {
            // A pickup borrows the next syllable's note, so it can have neither a second syllable
            // nor a held note of its own.
            if (notes.size() > 1 || notes.front() > 1) f.Fail(where, "a quick word " + Quoted(token) + " has one syllable");
            waiting.push_back(word);
            continue;
        }
        for (int count : notes)
            for (int n = 0; n < count; ++n) {
                // Waiting pickups go on the first note after them and are then cleared. The word
                // being sung comes last in the list; SungWords::Step takes the line to show from
                // that last entry.
                std::vector<int> lit = waiting;
                lit.push_back(word);
                waiting.clear();
                verse.notes.push_back(std::move(lit));
            }
    }
    if (!waiting.empty()) f.Fail(where, "ends on a quick word with no syllable after it");
    if (verse.words.empty()) f.Fail(where, "a verse needs words");
    return verse;
}

}  // namespace

// With 3 verses of words, verse 4 gives 4 % 3 = 1, the second. The list must not be empty, which
// Load sees to, and the index must be 0 or more.
const WordsVerse& SongWords::ForVerse(int verse) const {
    return verses[static_cast<size_t>(verse) % verses.size()];
}

std::shared_ptr<const SongWords> SongWords::Load(Assets& assets, const std::string& name) {
    AssetFile f(assets, "words/" + name + ".json");
    f.ExpectObject(f.Root(), "", {"verses"});
    const Json& list = f.List(f.Require(f.Root(), "verses", ""), "verses");
    if (list.empty()) f.Fail("verses", "a song's words need at least one verse");
    auto words = std::make_shared<SongWords>();
    words->name = name;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "verse " + std::to_string(i + 1);
        words->verses.push_back(ReadVerse(f, f.String(list[i], where), where));
    }
    // A song that fails to load is reported as a problem of the words file, with the song's own
    // message inside. The code below uses the pointer unchecked and so relies on Fail throwing.
    std::shared_ptr<const AudioClip> song;
    try {
        song = assets.Get<AudioClip>(name);
    } catch (const AssetError& e) {
        f.Fail("", std::string("its song does not load (") + e.what() + ")");
    }
    if (song->verses == 0) f.Fail("", "its song audio/" + name + ".json has no arrangement, so no verses to sing");
    // Goes by the song's verses, so words that are sung again are checked against each verse they
    // serve. With 2 verses of words, the song's third verse is compared with words verse 2 % 2 + 1
    // = 1, and the message names both numbers.
    for (int verse = 0; verse < song->verses; ++verse) {
        const auto notes = static_cast<size_t>(std::count_if(song->sung.begin(), song->sung.end(),
                                                             [&](const SungNote& n) { return n.verse == verse; }));
        const size_t sung = words->ForVerse(verse).notes.size();
        if (sung != notes)
            f.Fail("verse " + std::to_string(static_cast<size_t>(verse) % words->verses.size() + 1),
                   "sings " + std::to_string(sung) + " notes, but the song's verse " + std::to_string(verse + 1) + " has " +
                       std::to_string(notes));
    }
    return words;
}

}  // namespace plimble
