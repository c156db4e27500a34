#pragma once
// A prop that answers a tap with a sound alone: `sound`, or the sound source on its own
// object when the scene names none.

#include "interactions/TapResponder.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Ref.h"

namespace plimble {

class SoundSource;

class TouchSound : public TapResponder {
public:
    static void Describe(ComponentType::Builder<TouchSound>& type);

    Ref<SoundSource> sound;

    // For animation events on the prop; there is nothing to do then.
    void OnAnimationComplete() {}

protected:
    void OnStart() override;
    void Answer() override;
};

}  // namespace plimble
