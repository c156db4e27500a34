#pragma once
// Which kinds of sound the player has switched on: music (the songs) and sound effects
// (everything else). A source of a switched-off kind keeps its timing on the game clock and
// plays in silence, so stories run the same with the sound off.

#include <array>
#include <cstddef>
#include <utility>

#include "platform/content/FieldNames.h"

namespace plimble {

class World;

enum class SoundChannel { Effects = 0, Music = 1 };

template <>
struct EnumNames<SoundChannel> {
    static constexpr std::array<std::pair<const char*, SoundChannel>, 2> values{
        {{"Effects", SoundChannel::Effects}, {"Music", SoundChannel::Music}}};
};

class AudioMix {
public:
    [[nodiscard]] bool IsOn(SoundChannel channel) const { return isOn_[Index(channel)]; }
    // Sources of that kind that are playing now fall silent or sound again at once.
    void SetOn(World& world, SoundChannel channel, bool isOn);

private:
    static size_t Index(SoundChannel channel) { return static_cast<size_t>(channel); }
    std::array<bool, 2> isOn_{true, true};
};

}  // namespace plimble
