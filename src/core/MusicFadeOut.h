#pragma once
// Fades out the music playing as a scene change begins: each source on the music channel
// that plays when this starts goes quiet over `seconds`, so that the outgoing scene's music
// does not stop mid-note when the next scene, with its own music, replaces it.

#include <utility>
#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace plimble {

class MusicFadeOut : public Component {
public:
    static void Describe(ComponentType::Builder<MusicFadeOut>& type);

    float seconds = 0.5f;

protected:
    void OnStart() override;

private:
    Routine Fade();
    void Turn(float share);

    std::vector<std::pair<Ref<SoundSource>, float>> playing_;  // with their own volume
};

}  // namespace plimble
