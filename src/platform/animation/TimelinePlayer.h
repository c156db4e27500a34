#pragma once
// Plays an animation clip over its object's hierarchy from the start each time it is enabled
// (a story switches it on to replay an authored sequence). Time follows the game clock from
// the enabling; a clip that does not loop stops at its length and keeps its last pose.
// Poses are applied and events called in LateStep, as for the Animator.
//
// Scene fields: "clip" (an animation clip by name). Dump: "time" (seconds into the play)
// and "playing".

#include <memory>

#include "platform/core/Component.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class AnimationClip;

class TimelinePlayer : public Component {
public:
    static void Describe(ComponentType::Builder<TimelinePlayer>& type);

    TimelinePlayer();

    std::shared_ptr<const AnimationClip> clip;

    [[nodiscard]] bool IsPlaying() const { return isPlaying_; }
    // Seconds played since the last enabling (held at the clip's length once it has ended).
    [[nodiscard]] float Time() const { return time_; }

protected:
    void OnEnable() override;
    void LateStep() override;

private:
    double startTime_ = 0;  // game seconds at the enabling
    float time_ = 0;
    bool isPlaying_ = false;
    bool isFirstStep_ = true;  // events at 0 are still due
};

}  // namespace plimble
