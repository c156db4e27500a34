/*
 * Shows a playing song's words on two lines of text slots, lighting those of the note under way
 * and previewing the line to come. OnStart collects the slots from the children of the two line
 * objects, and Step then compares the played time with the clip's notes. While there is something
 * to sing, Step places the panel, and when another note is reached it picks verse and line and has
 * ShowLine lay out both. When there is nothing to sing, Hide clears the state, so the next showing
 * starts afresh.
 */
#include "rhymes/SungWords.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/content/FieldRegistration.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace plimble {

namespace {

// The UI font's advances (Comic Neue Bold) for the characters from ' ' to '~', in hundredths
// of its size, measured with SDL_ttf; a line laid out from them is within a percent of the
// drawn one. Other characters take an average letter's width.
constexpr std::array<unsigned char, 95> kAdvances{
    36, 26, 33, 71, 60, 68, 63, 21, 36, 36, 38, 44, 19, 41, 18, 44, 57, 39, 50, 49, 47, 53, 52, 45,
    51, 52, 21, 22, 54, 47, 54, 50, 85, 55, 61, 60, 62, 59, 58, 71, 71, 41, 47, 56, 51, 81, 65, 64,
    55, 70, 58, 55, 52, 67, 54, 85, 71, 59, 58, 34, 57, 34, 53, 55, 21, 51, 53, 47, 52, 49, 37, 55,
    53, 24, 35, 49, 24, 80, 54, 52, 52, 51, 40, 43, 36, 52, 44, 62, 50, 46, 43, 38, 22, 38, 61};
// A share of the font's size, unlike the table's hundredths, hence the factor of 100 in TextWidth.
constexpr float kOtherAdvance = 0.5f;
constexpr float kSlotPadding = 8;      // reference pixels either side of a word's slot, so nothing is clipped
constexpr float kLineHeightShare = 1.3f;  // of the font's size
constexpr float kPanelPadding = 24;    // reference pixels inside the panel either side of a line
// Place moves the centred panel by half of this, 110 to the right, which centres it in the width
// left beside the corner.
constexpr float kTopClearance = 220;   // reference pixels at the top left kept for the way back

// With no GameManager there is no preference to ask, and the words are on.
bool IsWordsOn() {
    const GameManager* manager = GameManager::instance.Get();
    return !manager || manager->preferences.words;
}

}  // namespace

void SungWords::Describe(ComponentType::Builder<SungWords>& type) {
    type.Field("song", &SungWords::song)
        .Field("words", &SungWords::words)
        .Field("panel", &SungWords::panel, kRequired)
        .Field("firstLine", &SungWords::firstLine, kRequired)
        .Field("secondLine", &SungWords::secondLine, kRequired)
        .Field("edge", &SungWords::edge)
        .Field("margin", &SungWords::margin)
        .Field("fontSize", &SungWords::fontSize)
        .Field("color", &SungWords::color)
        .Field("litColor", &SungWords::litColor)
        .Field("nextColor", &SungWords::nextColor)
        .Property("shown", [](const SungWords& w) { return w.Shown(); })
        .Property("lit", [](const SungWords& w) { return w.Lit(); })
        .Check([](const SungWords& w) -> std::string {
            if (w.song && !w.song->GetComponent<SoundSource>())
                return "song: the object \"" + w.song->Name() + "\" has no SoundSource";
            if (w.panel && !w.panel->GetComponent<UIRect>()) return "panel: the object \"" + w.panel->Name() + "\" has no UIRect";
            // Both line objects are held to the longest line of the song, because a line is
            // previewed on the second and then moves up to the first. A child counts as a slot by
            // the same test as in OnStart: it needs both a Text and a UIRect.
            for (const auto& [name, line] : {std::pair{"firstLine", &w.firstLine}, std::pair{"secondLine", &w.secondLine}}) {
                if (!*line) continue;
                size_t slots = 0;
                for (size_t c = 0; c < (*line)->ChildCount(); ++c)
                    slots += (*line)->Child(c)->GetComponent<Text>() && (*line)->Child(c)->GetComponent<UIRect>() ? 1 : 0;
                if (!w.words) continue;
                for (const WordsVerse& verse : w.words->verses)
                    for (int l = 0; l < verse.Lines(); ++l)
                        if (static_cast<size_t>(std::count(verse.lineOf.begin(), verse.lineOf.end(), l)) > slots)
                            return std::string(name) + ": " + std::to_string(slots) + " word slots, fewer than a line of " +
                                   w.words->name + " has words";
            }
            return std::string();
        });
}

// Adds up advances in hundredths and scales them at the end: a lone "é" at size 40 is 50 / 100 *
// 40 = 20.
float SungWords::TextWidth(const std::string& text, float fontSize) {
    float hundredths = 0;
    for (char c : text) {
        // A plain char may be signed; bytes from 0x80 up would then be negative and fail the range
        // tests below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte < 0xC0) continue;  // a UTF-8 continuation: counted with its lead byte
        hundredths += byte >= ' ' && byte <= '~' ? kAdvances[byte - ' '] : kOtherAdvance * 100;
    }
    return hundredths / 100 * fontSize;
}

// Slots keep the order of the children, which is the order the words are laid out in.
void SungWords::OnStart() {
    source_ = song ? song->GetComponent<SoundSource>() : nullptr;
    for (auto [line, slots] : {std::pair{&firstLine, &first_}, std::pair{&secondLine, &second_}})
        if (*line)
            for (size_t c = 0; c < (*line)->ChildCount(); ++c)
                if (SceneObject* child = (*line)->Child(c); child->GetComponent<Text>() && child->GetComponent<UIRect>())
                    slots->push_back({child->GetComponent<UIRect>(), child->GetComponent<Text>()});
    Hide();
}

void SungWords::Hide() {
    if (panel) panel->SetActive(false);
    shown_.clear();
    lit_.clear();
    // The count of notes reached is 0 or more, so -1 matches none and the next Step lays the lines
    // out again.
    shownNote_ = -1;
}

void SungWords::Place() {
    UIRect* rect = panel ? panel->GetComponent<UIRect>() : nullptr;
    if (!rect) return;
    const Canvas* canvas = Canvas::Enclosing(*panel);
    // Banner heights come in dp, the panel's position in the canvas's reference units; this
    // converts one to the other.
    const float referencePerDp = (canvas ? canvas->referenceHeight : 720) / kScreenHeightDp;
    // Among banners on the panel's own edge the tallest decides, and the margin is the least
    // offset. With a margin of 10, a 50 dp banner and 2 units per dp, the offset is 10 + 100 =
    // 110.
    float offset = margin;
    if (const AdSdk* ads = GetWorld().GetServices().ads.get())
        for (const BannerOnScreen& banner : ads->BannersOnScreen())
            if (banner.edge == edge) offset = std::max(offset, margin + BannerHeightDp(banner.size) * referencePerDp);
    const bool isTop = edge == ScreenEdge::Top;
    // Anchor and pivot lie on the same edge, so the offset is the gap between screen edge and
    // panel. It is negative at the top, where inward is down.
    rect->anchorMin = rect->anchorMax = {0.5f, isTop ? 1.0f : 0.0f};
    rect->pivot = {0.5f, isTop ? 1.0f : 0.0f};
    // At the top the way back's buttons hold the left corner: the words sit to their right.
    rect->position = {isTop ? kTopClearance / 2 : 0, isTop ? -offset : offset};
}

// A null verse gives no words and so empties the slots. The text is appended to shown_ and lit_,
// which the caller clears before the first of its two calls.
void SungWords::ShowLine(std::vector<Slot>& slots, const WordsVerse* verse, int line, const std::vector<int>& lit, Color base) {
    std::vector<int> shown;
    if (verse)
        for (int w = 0; w < static_cast<int>(verse->words.size()); ++w)
            if (verse->lineOf[static_cast<size_t>(w)] == line) shown.push_back(w);
    const UIRect* area = panel ? panel->GetComponent<UIRect>() : nullptr;
    const float room = (area ? area->size.x : 960) - 2 * kPanelPadding;
    const float space = TextWidth(" ", fontSize);
    float width = 0;
    for (int w : shown) width += TextWidth(verse->words[static_cast<size_t>(w)], fontSize) + (width > 0 ? space : 0);
    // Lines are shrunk to fit but not enlarged. A width of 1140 in a room of 960 - 48 = 912 gives
    // a scale of 0.8, so size 50 becomes 40 and the line starts at x = -456.
    const float size = width > room ? fontSize * room / width : fontSize;
    const float scale = size / fontSize;
    float x = -width * scale / 2;
    std::string text;
    for (size_t s = 0; s < slots.size(); ++s) {
        Slot& slot = slots[s];
        if (!slot.text || !slot.rect) continue;
        // Slots left over are emptied, or words of a longer line before would stay on screen.
        if (s >= shown.size()) {
            slot.text->text.clear();
            continue;
        }
        const int w = shown[s];
        const std::string& word = verse->words[static_cast<size_t>(w)];
        const float wordWidth = TextWidth(word, size);
        const bool isLit = std::find(lit.begin(), lit.end(), w) != lit.end();
        slot.text->text = word;
        slot.text->fontSize = size;
        slot.text->color = isLit ? litColor : base;
        slot.rect->position = {x + wordWidth / 2, 0};
        // The padding widens the slot but not the step to the next word, so neighbouring slots may
        // overlap while the words keep their spacing.
        slot.rect->size = {wordWidth + 2 * kSlotPadding, size * kLineHeightShare};
        x += wordWidth + space * scale;
        text += (text.empty() ? "" : " ") + word;
        if (isLit) lit_ += (lit_.empty() ? "" : " ") + word;
    }
    if (!text.empty()) shown_ += (shown_.empty() ? "" : " / ") + text;
}

void SungWords::Step() {
    const AudioClip* clip = source_ && source_->clip ? source_->clip.get() : nullptr;
    const double at = source_ ? source_->PlayedSeconds() : 0;
    // A clip exists only together with a source, so testing the clip first guards the call to
    // source_->IsPlaying().
    if (!clip || !words || !IsWordsOn() || !source_->IsPlaying() || clip->sung.empty() || at >= clip->handOver) {
        Hide();
        return;
    }
    // Built once: the index of each verse's first note. Verse numbers 0, 0, 0, 1, 1 give {0, 3},
    // and note 4 is then note 4 - 3 = 1 of verse 1. Looking it up by verse number needs the notes
    // grouped by verse and numbered from 0 without gaps.
    if (verseStarts_.empty())
        for (size_t i = 0; i < clip->sung.size(); ++i)
            if (i == 0 || clip->sung[i].verse != clip->sung[i - 1].verse) verseStarts_.push_back(i);
    // The note under way: the last to have begun (in a rest, the one before it).
    const auto next = std::upper_bound(clip->sung.begin(), clip->sung.end(), at,
                                       [](double t, const SungNote& n) { return t < n.start; });
    if (panel && !panel->ActiveSelf()) panel->SetActive(true);
    // Done on each Step, ahead of the early return, so a banner that comes or goes during a note
    // still moves the panel.
    Place();
    // The lines change only when the next note begins: until then they stand as laid out.
    const long reached = static_cast<long>(next - clip->sung.begin());
    if (reached == shownNote_) return;
    shownNote_ = reached;
    // Before the first note these defaults stand, and the first verse's opening line is shown with
    // nothing lit.
    int v = 0;
    int line = 0;
    std::vector<int> lit;
    if (reached > 0) {
        const size_t note = static_cast<size_t>(reached) - 1;
        v = clip->sung[note].verse;
        const size_t inVerse = note - verseStarts_[static_cast<size_t>(v)];
        const WordsVerse& sung = words->ForVerse(v);
        if (inVerse < sung.notes.size()) lit = sung.notes[inVerse];
        // The last entry is the word being sung, so a pickup written at the end of one line does
        // not hold the display back there.
        if (!lit.empty()) line = sung.lineOf[static_cast<size_t>(lit.back())];
    }
    const WordsVerse* verse = &words->ForVerse(v);
    // After a verse's last line comes the next verse's first.
    const bool isLastLine = line + 1 >= verse->Lines();
    // After the last line of the song's last verse this is null, which leaves the second line
    // empty.
    const WordsVerse* following = !isLastLine ? verse : v + 1 < clip->verses ? &words->ForVerse(v + 1) : nullptr;
    shown_.clear();
    lit_.clear();
    ShowLine(first_, verse, line, lit, color);
    ShowLine(second_, following, isLastLine ? 0 : line + 1, {}, nextColor);
}

}  // namespace plimble
