/*
 * Plays one clip by the world clock: OnEnable notes the start, and LateStep derives the time from
 * it, poses the object, then fires the events between the last time and this one.
 */
#include "platform/animation/TimelinePlayer.h"

#include "platform/animation/AnimationClip.h"

#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

void TimelinePlayer::Describe(ComponentType::Builder<TimelinePlayer>& type) {
    type.Field("clip", &TimelinePlayer::clip)
        .Property("time", [](const TimelinePlayer& p) { return FloatToJson(p.Time()); })
        .Property("playing", [](const TimelinePlayer& p) { return p.IsPlaying(); });
}

TimelinePlayer::TimelinePlayer() { UseLateStep(); }

void TimelinePlayer::OnEnable() {
    startTime_ = GetWorld().Time();
    time_ = 0;
    isPlaying_ = clip != nullptr;
    isFirstStep_ = true;
}

void TimelinePlayer::LateStep() {
    if (!isPlaying_ || !clip) return;
    // Held here: an event may give the player another clip.
    const std::shared_ptr<const AnimationClip> playing = clip;
    const float from = time_;
    const bool includeFrom = isFirstStep_;
    float now = static_cast<float>(GetWorld().Time() - startTime_);
    // The tolerance ends the clip on a step that falls just short of its length.
    const bool isOver = !playing->loop && now + kWaitTolerance >= playing->length;
    if (isOver) now = playing->length;
    time_ = now;
    isFirstStep_ = false;
    // Time and flags are settled before the events, so whatever an event changes stands.
    if (isOver) isPlaying_ = false;
    playing->Apply(Object(), now);
    if (IsActiveAndEnabled()) playing->FireEvents(*this, from, now, includeFrom);
}

}  // namespace plimble
