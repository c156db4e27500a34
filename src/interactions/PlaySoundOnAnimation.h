#pragma once
// Plays numbered sounds when the object's animation asks for them (an event calling
// StartSound with the sound's number), each a set number of times with a pause after each
// play. Left empty in the scene, the list is made from the object's own sound sources in
// their order, each played once.

#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/content/ComponentType.h"
#include "platform/content/FieldNames.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace plimble {

struct Sound {
    static void Describe(RecordBuilder<Sound>& record);

    Sound() = default;
    explicit Sound(SoundSource& source) : audio(&source) {}

    Ref<SoundSource> audio;
    int playCount = 1;
    float pauseTime = 0;  // seconds of silence after each play
};

class PlaySoundOnAnimation : public Component {
public:
    static void Describe(ComponentType::Builder<PlaySoundOnAnimation>& type);

    std::vector<Sound> allSounds;

    // Several may play at once; a later play of the same source restarts it.
    void StartSound(int soundNo);

protected:
    void OnStart() override;

private:
    static Routine PlaySound(Sound sound);
};

}  // namespace plimble
