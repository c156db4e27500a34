#pragma once
// Shows a rhyme's words while its song plays, for a parent reading along: the line being sung
// and the next (after a verse's last line, the next verse's first), the word being sung lit as
// the tune reaches it (SongWords holds which note sings which word). Before the first verse
// the opening lines wait unlit; from the hand-over on, in the song's ending, nothing is
// shown. The words keep to one edge of the screen, clear of the scene's characters and of the
// way back, and step inside a banner on that edge. The parent's "words" preference hides them.
//
// Scene fields: "song" (the object whose SoundSource plays the song), "words" (the song's
// words), "panel" (its UIRect placed at the edge, its backdrop), "firstLine" and "secondLine"
// (objects whose children, each a UIRect with a Text, are the slots for a line's words),
// "edge" ("top" or "bottom"), "margin" (reference pixels from the edge), "fontSize",
// "color", "litColor" and "nextColor" (the line after). Dump: "shown" (the lines as shown,
// "/" between them) and "lit" (the words lit).

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/ComponentType.h"
#include "platform/content/FieldNames.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/services/AdSdk.h"
#include "rhymes/SongWords.h"

namespace plimble {

class SceneObject;
class SoundSource;
class Text;
class UIRect;

template <>
struct EnumNames<ScreenEdge> {
    static constexpr std::array<std::pair<const char*, ScreenEdge>, 2> values{
        {{"top", ScreenEdge::Top}, {"bottom", ScreenEdge::Bottom}}};
};

class SungWords : public Component {
public:
    static void Describe(ComponentType::Builder<SungWords>& type);

    Ref<SceneObject> song;
    std::shared_ptr<const SongWords> words;
    Ref<SceneObject> panel;
    Ref<SceneObject> firstLine;
    Ref<SceneObject> secondLine;
    ScreenEdge edge = ScreenEdge::Top;
    float margin = 16;      // reference pixels
    float fontSize = 46;    // reference pixels, shrunk to fit a long line
    Color color{1, 0.965f, 0.91f, 1};
    Color litColor{1, 0.82f, 0.25f, 1};
    Color nextColor{1, 0.965f, 0.91f, 0.7f};

    [[nodiscard]] const std::string& Shown() const { return shown_; }
    [[nodiscard]] const std::string& Lit() const { return lit_; }

    // The width of `text` in the UI font at `fontSize` reference pixels.
    [[nodiscard]] static float TextWidth(const std::string& text, float fontSize);

protected:
    void OnStart() override;
    void Step() override;

private:
    struct Slot {
        Ref<UIRect> rect;
        Ref<Text> text;
    };
    // Shows line `line` of `verse` in `slots`, lighting the words in `lit`; an empty line clears them.
    void ShowLine(std::vector<Slot>& slots, const WordsVerse* verse, int line, const std::vector<int>& lit, Color base);
    void Place();
    void Hide();

    Ref<SoundSource> source_;
    std::vector<Slot> first_, second_;
    std::string shown_, lit_;
    std::vector<size_t> verseStarts_;  // the song's first sung note of each verse
    long shownNote_ = -1;  // the sung note the lines were laid out for; -1: none shown
};

}  // namespace plimble
