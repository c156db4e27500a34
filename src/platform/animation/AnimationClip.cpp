/*
 * Loads keyed clips from JSON, poses objects from them and fires their timed events. Load
 * establishes what the sampling code relies on: a length above zero, at least one key for each
 * property listed, and key times in order within the clip. Apply folds play time into clip time
 * before sampling, while FireEvents works on the unfolded time so that it can count laps. Faults
 * in the file stop the load; a target, renderer or operation that turns out to be missing during
 * play is a warning, remembered in warned_.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/content/AssetFile.h"
#include "platform/content/Assets.h"
#include "platform/content/FieldRegistration.h"
#include "platform/content/LoadContext.h"
#include "platform/services/Services.h"

namespace plimble {

namespace {

std::string Seconds(float seconds) { return FloatToJson(seconds).dump() + " s"; }

// Reads the keys of one property, with `readValue` turning each raw value into a V. An empty list
// is refused because an empty vector in a track means "not animated", and the samplers use front()
// and back() without a check. Equal times are allowed and make a jump: [[0, 1], [0.5, 1], [0.5,
// 3]] stays at 1 until 0.5 and is 3 from there on.
template <class V, class ReadValue>
std::vector<Keyframe<V>> ReadKeys(const AssetFile& f, const Json& j, const std::string& where, float length,
                                  ReadValue readValue) {
    f.List(j, where);
    if (j.empty()) f.Fail(where, "needs at least one key");
    std::vector<Keyframe<V>> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = where + " key " + std::to_string(i + 1);
        const Json& k = j[i];
        if (!k.is_array() || k.size() != 2) f.Expected("[seconds, value]", k, at);
        float time = f.Number(k[0], at);
        if (time < 0 || time > length)
            f.Fail(at, "the time " + Seconds(time) + " is outside the clip's 0 to " + Seconds(length));
        if (!keys.empty() && time < keys.back().time) f.Fail(at, "keys must be in time order");
        keys.push_back({time, readValue(k[1], at)});
    }
    return keys;
}

// Reads one track and adds its target to `targets`, which is shared by the whole clip so that a
// repeated target is caught. Errors name the track by its number until the target has been read,
// and by the target afterwards.
AnimationTrack ReadTrack(const AssetFile& f, const Json& j, size_t index, float length,
                         std::set<std::string>& targets) {
    std::string where = "track " + std::to_string(index + 1);
    f.ExpectObject(j, where, {"target", "position", "rotation", "scale", "sprite", "color", "active"});
    AnimationTrack track;
    if (const Json* target = AssetFile::Find(j, "target")) track.target = f.String(*target, where + " target");
    where = "track " + Quoted(track.target);
    if (!targets.insert(track.target).second)
        f.Fail(where, "a second track for the same target; put all its properties in one track");

    auto position = [&](const Json& v, const std::string& at) { return f.Vector(v, at, 0); };
    auto rotation = [&](const Json& v, const std::string& at) {
        if (v.is_number()) return Vector3{0, 0, f.Number(v, at)};
        // A pair of angles is refused, unlike a pair in a position: either z alone or all three
        // must be given.
        if (!v.is_array() || v.size() != 3) f.Expected("z degrees or [x, y, z] degrees", v, at);
        return f.Vector(v, at, 0);
    };
    auto scale = [&](const Json& v, const std::string& at) {
        if (v.is_number()) {
            float s = f.Number(v, at);
            return Vector3{s, s, 1};
        }
        return f.Vector(v, at, 1);
    };
    auto sprite = [&](const Json& v, const std::string& at) -> std::shared_ptr<const Sprite> {
        if (v.is_null()) return nullptr;
        const std::string& spriteName = f.String(v, at);
        // Caught and reported again with the track and key, so that the message leads to the place
        // in the clip that names the sprite.
        try {
            return f.GetAssets().Get<Sprite>(spriteName);
        } catch (const AssetError& e) {
            f.Fail(at, "no sprite " + Quoted(spriteName) + " (" + e.what() + ")");
        }
    };
    auto color = [&](const Json& v, const std::string& at) { return f.ColorValue(v, at); };
    auto active = [&](const Json& v, const std::string& at) { return f.Bool(v, at); };

    if (const Json* k = AssetFile::Find(j, "position"))
        track.position = ReadKeys<Vector3>(f, *k, where + " position", length, position);
    if (const Json* k = AssetFile::Find(j, "rotation"))
        track.rotation = ReadKeys<Vector3>(f, *k, where + " rotation", length, rotation);
    if (const Json* k = AssetFile::Find(j, "scale"))
        track.scale = ReadKeys<Vector3>(f, *k, where + " scale", length, scale);
    if (const Json* k = AssetFile::Find(j, "sprite"))
        track.sprite = ReadKeys<std::shared_ptr<const Sprite>>(f, *k, where + " sprite", length, sprite);
    if (const Json* k = AssetFile::Find(j, "color"))
        track.color = ReadKeys<Color>(f, *k, where + " color", length, color);
    if (const Json* k = AssetFile::Find(j, "active"))
        track.active = ReadKeys<bool>(f, *k, where + " active", length, active);
    return track;
}

// Keeps the argument as raw JSON, because its type depends on the operation, which is looked up
// when the event fires. ReadArgument parses it then.
AnimationEvent ReadEvent(const AssetFile& f, const Json& j, size_t index, float length) {
    const std::string where = "event " + std::to_string(index + 1);
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        f.Expected("[seconds, \"Operation\"] or [seconds, \"Operation\", argument]", j, where);
    AnimationEvent e{f.Number(j[0], where), f.String(j[1], where), std::nullopt};
    if (e.time < 0 || e.time > length)
        f.Fail(where, "the time " + Seconds(e.time) + " is outside the clip's 0 to " + Seconds(length));
    if (j.size() == 3) e.argument = j[2];
    return e;
}

// No clamping is needed, as SampleLinear calls this just for times between two keys, where `u`
// runs from 0 to 1.
Vector3 Mix(Vector3 a, Vector3 b, float u) { return LerpUnclamped(a, b, u); }
Color Mix(Color a, Color b, float u) {
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

// The first key after `t`, so that of two keys at one time (a jump) the later one holds.
template <class V>
auto KeyAfter(const std::vector<Keyframe<V>>& keys, float t) {
    return std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Keyframe<V>& k) { return time < k.time; });
}

// `next` is strictly later than `t` and the key before it is not, so the divisor cannot be zero
// even where two keys share a time. Keys of 0 at 0 s and 360 at 0.8 s, sampled at 0.2 s, give u =
// 0.25 and the value 90.
template <class V>
V SampleLinear(const std::vector<Keyframe<V>>& keys, float t) {
    auto next = KeyAfter(keys, t);
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    auto prev = next - 1;
    return Mix(prev->value, next->value, (t - prev->time) / (next->time - prev->time));
}

// A key takes hold at its own time, not just after it: with true at 0 and false at 0.6, the result
// at exactly 0.6 is false. The returned reference points into the clip's keys and lasts no longer
// than they do.
template <class V>
const V& SampleStepped(const std::vector<Keyframe<V>>& keys, float t) {
    auto next = KeyAfter(keys, t);
    return next == keys.begin() ? keys.front().value : (next - 1)->value;
}

// The event's argument as the operation takes it, or nothing with `problem` said.
std::optional<OperationArg> ReadArgument(const AnimationClip& clip, const AnimationEvent& event,
                                         const OperationInfo& op, World& world, std::string& problem) {
    if (!op.takesArgument) {
        // A default OperationArg stands for a call without an argument, while nullopt means that
        // the event is refused.
        if (event.argument) problem = "takes no argument, but the event gives one";
        return event.argument ? std::nullopt : std::optional<OperationArg>(OperationArg{});
    }
    if (!event.argument) {
        problem = "needs an argument, but the event gives none";
        return std::nullopt;
    }
    Assets* assets = world.GetServices().assets.get();
    if (!assets) {
        problem = "needs an argument, which cannot be read without the game's assets";
        return std::nullopt;
    }
    LoadContext ctx(clip.file, *assets);
    OperationArg arg;
    try {
        arg = op.parse(*event.argument, ctx);
    } catch (const SceneError& e) {
        problem = std::string("cannot take the argument ") + JsonShown(*event.argument) + " (" + e.what() + ")";
        return std::nullopt;
    }
    if (std::holds_alternative<std::shared_ptr<Ref<SceneObject>>>(arg)) {
        problem = "takes an object, which an animation event cannot give";
        return std::nullopt;
    }
    return arg;
}

}  // namespace

// With a length of 0.8, a play time of 2.0 becomes 0.4 in a looping clip and 0.8 in one that does
// not loop. fmod keeps the sign of its first operand, so a negative time is moved up by one
// length: -0.2 becomes 0.6. A whole number of lengths wraps to 0, so a looping clip shows its
// first pose there and not its last.
float AnimationClip::ClipTime(float playTime) const {
    if (!loop) return std::clamp(playTime, 0.0f, length);
    float t = std::fmod(playTime, length);
    return t < 0 ? t + length : t;
}

// Writes just the properties that have keys, so the rest keep what other code gave them. Targets
// are looked up by name on each call, so a child added later is picked up and a missing one costs
// its own track alone.
void AnimationClip::Apply(SceneObject& root, float playTime) const {
    const float t = ClipTime(playTime);
    for (const AnimationTrack& track : tracks) {
        SceneObject* target = track.target.empty() ? &root : root.FindChild(track.target);
        if (!target) {
            WarnOnce("target " + track.target, "animation clip " + Quoted(name) + " animates " + Quoted(track.target) +
                                                   ", which is not below " + Quoted(root.Path()) + "; that track is skipped");
            continue;
        }
        Transform& transform = target->GetTransform();
        if (!track.position.empty()) transform.SetLocalPosition(SampleLinear(track.position, t));
        if (!track.rotation.empty()) {
            Vector3 e = SampleLinear(track.rotation, t);
            // The angles are mixed first and made into a quaternion afterwards. Mixing quaternions
            // instead would lose the spin from 0 to 360, since both ends are the same orientation.
            transform.SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z));
        }
        if (!track.scale.empty()) transform.SetLocalScale(SampleLinear(track.scale, t));
        if (!track.sprite.empty() || !track.color.empty()) {
            if (auto* renderer = target->GetComponent<SpriteRenderer>()) {
                if (!track.sprite.empty()) renderer->sprite = SampleStepped(track.sprite, t);
                if (!track.color.empty()) renderer->color = SampleLinear(track.color, t);
            } else {
                WarnOnce("renderer " + track.target, "animation clip " + Quoted(name) + " animates the sprite of " +
                                                         Quoted(target->Path()) + ", which has no SpriteRenderer");
            }
        }
        // Set after the track's other properties, so an object switched on here already has its
        // pose for this time.
        if (!track.active.empty()) target->SetActive(SampleStepped(track.active, t));
    }
}

// Places each event on the unwrapped play time, at lap * length + its own time. With a length of
// 0.8 and an event at 0.2, a step from 0.7 to 1.1 touches laps 0 and 1: the event falls at 0.2,
// which is already past, and at 1.0, which fires. A clip that does not loop has lap 0 alone, so
// nothing more fires once play time has gone beyond its end. A step backwards fires nothing.
void AnimationClip::FireEvents(const Component& player, float from, float to, bool includeFrom) const {
    if (events.empty() || to < from) return;
    SceneObject& root = player.Object();
    const double lap = length;
    const long long firstLap = loop ? static_cast<long long>(std::floor(from / lap)) : 0;
    // The tolerance counts here too, or an event at 0 of the next lap would be left out when `to`
    // falls a hair short of the lap's end.
    const long long lastLap = loop ? static_cast<long long>(std::floor((to + kWaitTolerance) / lap)) : 0;
    // Both ends move by the same tolerance, so that an event a float sum of frame times
    // falls a hair short of still fires on time, and the next step's window starts where
    // this one ends.
    const double lo = from + (includeFrom ? 0 : kWaitTolerance);
    const double hi = to + kWaitTolerance;
    for (long long n = firstLap; n <= lastLap; ++n) {
        for (const AnimationEvent& e : events) {
            const double at = static_cast<double>(n) * lap + e.time;
            if (at > hi) break;  // events are in time order
            if (includeFrom ? at < lo : at <= lo) continue;
            // The operation may replace whatever holds this clip, so the caller must keep the clip
            // alive until FireEvents returns.
            Fire(e, root);
            if (!player.IsActiveAndEnabled()) return;
        }
    }
}

// Finds the operation through the registered type of each live component and passes over
// components whose type is not registered. The argument is parsed again for each call, because two
// components may have operations of the same name that take different types. One refusal does not
// keep the other components from being called.
void AnimationClip::Fire(const AnimationEvent& event, SceneObject& root) const {
    // Gathered first: an operation may add or remove components of the object.
    std::vector<std::pair<Ref<Component>, const OperationInfo*>> calls;
    for (const auto& c : root.Components()) {
        if (!c->IsAlive()) continue;
        const ComponentType* type = ComponentRegistry::Global().Of(*c);
        if (const OperationInfo* op = type ? type->FindOperation(event.operation) : nullptr)
            calls.emplace_back(c.get(), op);
    }
    const std::string said = "animation clip " + Quoted(name) + ": the event at " + Seconds(event.time) + " calls " +
                             Quoted(event.operation);
    if (calls.empty()) {
        WarnOnce("event " + event.operation,
                 said + ", which no component of " + Quoted(root.Path()) + " has; the event is ignored");
        return;
    }
    for (auto& [component, op] : calls) {
        // An earlier call in this loop may have destroyed the component since it was gathered.
        if (!component) continue;
        std::string problem;
        std::optional<OperationArg> arg = ReadArgument(*this, event, *op, root.GetWorld(), problem);
        if (!arg) {
            // The time is part of the key, so that bad arguments of the same operation at
            // different times are each reported.
            WarnOnce("argument " + event.operation + " " + std::to_string(event.time),
                     said + ", which " + problem + "; the event is ignored");
            continue;
        }
        op->invoke(*component, *arg);
    }
}

// The key stands for the fault and not for the message. Where several objects play the same clip,
// the first one to meet a fault is named and the others stay quiet.
void AnimationClip::WarnOnce(const std::string& key, const std::string& message) const {
    if (warned_.insert(key).second) LogWarning(message);
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(Assets& assets, const std::string& name) {
    AssetFile f(assets, "anim/" + name + ".clip.json");
    const Json& root = f.Root();
    f.ExpectObject(root, "", {"length", "loop", "tracks", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->file = f.Path();
    // Read before the tracks and events, whose times are checked against it.
    clip->length = f.Number(f.Require(root, "length", ""), "length");
    // ClipTime takes a remainder by the length and FireEvents divides by it, so zero cannot be let
    // through.
    if (clip->length <= 0) f.Fail("length", "must be more than 0 seconds");
    if (const Json* loop = AssetFile::Find(root, "loop")) clip->loop = f.Bool(*loop, "loop");
    if (const Json* tracks = AssetFile::Find(root, "tracks")) {
        f.List(*tracks, "tracks");
        std::set<std::string> targets;
        for (size_t i = 0; i < tracks->size(); ++i)
            clip->tracks.push_back(ReadTrack(f, (*tracks)[i], i, clip->length, targets));
    }
    if (const Json* events = AssetFile::Find(root, "events")) {
        f.List(*events, "events");
        for (size_t i = 0; i < events->size(); ++i) clip->events.push_back(ReadEvent(f, (*events)[i], i, clip->length));
        // Events may stand in the file in any order, unlike keys, but FireEvents stops at the
        // first one past its window and so needs them sorted. The stable sort keeps events of
        // equal time in file order, which is the order they fire in.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace plimble
