#pragma once
// A clip of keyed animation over an object and its descendants: anim/<name>.clip.json.
//
//   { "length": 0.8,             // seconds
//     "loop": false,             // default false
//     "tracks": [
//       { "target": "",          // the animated object itself (the default); "Body/Face" a descendant
//         "position": [[0, [0, 0, 0]], [0.4, [0, 1.5]], [0.8, [0, 0, 0]]],  // local, linear
//         "rotation": [[0, 0], [0.8, 360]],           // z degrees, or [x, y, z] degrees; linear
//         "scale": [[0, 1], [0.4, [1.2, 0.8, 1]]] },  // a number is [s, s, 1]; linear
//       { "target": "Face",
//         "sprite": [[0, "mary_face"], [0.5, "mary_blink"]],  // held until the next key
//         "color": [[0, [1, 1, 1]], [0.8, [1, 1, 1, 0]]],     // the SpriteRenderer's, linear
//         "active": [[0, true], [0.6, false]] } ],            // held until the next key
//     "events": [[0.2, "StartSound", 1], [0.8, "OnAnimationComplete"]] }
//
// Keys are [seconds, value] in time order within [0, length]; before the first key a track
// holds its first value, after the last its last. Rotation keys are angles, not turns, so a
// track from 0 to 360 spins once. Sprites are checked when the clip loads. An event calls
// the bindable operation of that name on every component of the animated object that has
// one, enabled or not, with the argument read as the operation's argument type. An event
// that finds no such operation, or whose argument does not fit, is a warning logged once.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/content/Json.h"

namespace plimble {

class Assets;
class Component;
class SceneObject;

template <class V>
struct Keyframe {
    float time;  // seconds into the clip
    V value;
};

// Everything a clip animates on one object.
struct AnimationTrack {
    std::string target;  // names below the animated object, "" for the object itself
    std::vector<Keyframe<Vector3>> position;
    std::vector<Keyframe<Vector3>> rotation;  // euler degrees
    std::vector<Keyframe<Vector3>> scale;
    std::vector<Keyframe<std::shared_ptr<const Sprite>>> sprite;  // null: no sprite
    std::vector<Keyframe<Color>> color;
    std::vector<Keyframe<bool>> active;
};

struct AnimationEvent {
    float time;  // seconds into the clip
    std::string operation;
    std::optional<Json> argument;
};

class AnimationClip {
public:
    static constexpr const char* kKind = "animation clip";

    std::string name;
    std::string file;   // for warnings
    float length = 0;   // seconds, more than 0
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order

    // The clip's own time after playing `playTime` seconds: wrapped when looping, else held
    // at the end.
    [[nodiscard]] float ClipTime(float playTime) const;
    // Poses `root` and its animated descendants as the clip stands after `playTime` seconds.
    void Apply(SceneObject& root, float playTime) const;
    // Calls, on `player`'s object, the events met while play time went from `from` to `to`
    // seconds: those in (from, to], or [from, to] with `includeFrom` (a clip's first step, so
    // that events at 0 fire). A looping clip's events fire once per lap crossed. Stops early
    // once `player` is no longer active and enabled (an event switched it off).
    void FireEvents(const Component& player, float from, float to, bool includeFrom) const;

    // Reads anim/<name>.clip.json; throws AssetError naming the file and the item.
    static std::shared_ptr<const AnimationClip> Load(Assets& assets, const std::string& name);

private:
    void Fire(const AnimationEvent& event, SceneObject& root) const;
    void WarnOnce(const std::string& key, const std::string& message) const;

    // Warnings already given for this clip; a clip's faults are reported once per run.
    mutable std::set<std::string> warned_;
};

}  // namespace plimble
