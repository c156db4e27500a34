#pragma once
// Where sound sources send their clips: the sound device on the desktop, nothing in tests
// and headless runs. Sources tell the output what to play and keep their own playing state
// on the game clock, so the silent output keeps the same timing as a real one.
//
// An output may need time to get a clip ready (the desktop one synthesises its samples).
// Scene loading says ahead which clips the new scene may play (Prepare) and waits a bounded
// time until they are ready (IsPrepared), so that a first Play never stalls a frame. A clip
// that plays unprepared still plays; it is made ready in Play.

namespace plimble {

struct AudioClip;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts `clip` from its beginning on `voice` (one per sound source), cutting off what
    // that voice was playing. `volume` is 0..1; a looping clip repeats until Stop.
    virtual void Play(int voice, const AudioClip& clip, float volume, bool loop) = 0;
    // Silences `voice`; a voice that is not playing is left as it is.
    virtual void Stop(int voice) = 0;
    // Changes the volume of what `voice` is playing now (a sound switched off or on in the
    // middle of a song); a voice that is not playing is left as it is.
    virtual void SetVolume(int voice, float volume) = 0;
    // Starts getting `clip` ready to play without waiting for it; the output keeps what it
    // needs, so `clip` may go away at once. Asking again for a clip on its way does nothing.
    virtual void Prepare(const AudioClip& /*clip*/) {}
    // True when a Play of `clip` now would start at once.
    [[nodiscard]] virtual bool IsPrepared(const AudioClip& /*clip*/) const { return true; }
    // Holds every voice where it is, silent (the app paused under a full-screen ad, as a phone
    // pauses it), or lets them go on from there; the game clock is held meanwhile too.
    virtual void SetPaused(bool /*isPaused*/) {}
};

class SilentAudioOutput final : public AudioOutput {
public:
    void Play(int, const AudioClip&, float, bool) override {}
    void Stop(int) override {}
    void SetVolume(int, float) override {}
};

}  // namespace plimble
