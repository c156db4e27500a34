#pragma once
// Plays a sound clip from its object. Play starts the clip from its beginning (cutting off
// a play still going); the source is playing from then until the clip's length has passed on
// the game clock, or until Stop for a looping play, whatever the sound device does. Clips
// go to the World's audio output when there is one. Disabling the source stops it.
//
// Scene fields: "clip" (a sound clip by name), "volume" (0..1, default 1), "loop" (false),
// "playOnEnable" (false), "channel" ("Effects" or "Music", default "Effects": which of the
// player's switches silences it, see AudioMix). Dump: "isPlaying". Bindable operations: Play
// and Stop.

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/Component.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class SoundSource : public Component {
public:
    static void Describe(ComponentType::Builder<SoundSource>& type);

    SoundSource();

    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnEnable = false;
    SoundChannel channel = SoundChannel::Effects;

    // Without a clip it plays nothing (and stops what played). A source that is disabled
    // or on an inactive object does not play: a warning is logged.
    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const;
    // Game seconds since the play under way began; 0 when none is.
    [[nodiscard]] double PlayedSeconds() const;
    // Seconds of `clip`, 0 without one.
    [[nodiscard]] float ClipLength() const;
    // Sends the volume the player's switches allow to what is playing now.
    void ApplyMix();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] float MixedVolume() const;

    const int voice_;          // this source's voice on the audio output
    double startTime_ = 0;     // game seconds at Play
    float playLength_ = 0;     // seconds of the clip being played
    bool isStarted_ = false;   // Play ran and no Stop since
    bool isLooping_ = false;   // `loop` as it was at Play
};

}  // namespace plimble
