#pragma once
// The player's switches that are not part of the saved record (whose layout stays as it
// is): music and sound effects on or off, and whether a song's words are shown as it plays.
// Stored as "preferences.json" in the data folder,
//   { "music": true, "soundEffects": false, "words": true }
// and replaced durably, like the record. A file that cannot be read, or that holds anything
// but true or false under those keys, gives the defaults (all on) and one log line; a key
// left out keeps its default (an earlier version's file has no "words"), and keys it does not
// know are let be, so that a later version's file still reads.

#include "platform/audio/AudioMix.h"

namespace plimble {

class World;

struct Preferences {
    bool music = true;
    bool soundEffects = true;
    bool words = true;

    [[nodiscard]] bool IsOn(SoundChannel channel) const { return channel == SoundChannel::Music ? music : soundEffects; }
    void SetOn(SoundChannel channel, bool isOn) { (channel == SoundChannel::Music ? music : soundEffects) = isOn; }

    // From the current World's data folder; the defaults without one. Removes what saves cut
    // short left.
    [[nodiscard]] static Preferences Load();
    // Replaces the file through the World's writer, as DataHelper::Save does; one log line
    // when it could not be replaced (at the first frame after the write failed).
    static void Save(const Preferences& preferences);
    // Sets the World's sound switches to these.
    void ApplyTo(World& world) const;

    bool operator==(const Preferences&) const = default;
};

}  // namespace plimble
