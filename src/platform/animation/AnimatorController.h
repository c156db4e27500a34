#pragma once
// The states, parameters and transitions an Animator runs: anim/<name>.controller.json.
//
//   { "parameters": [
//       { "name": "idle", "type": "bool", "default": true },   // default false / 0
//       { "name": "index", "type": "int" },
//       { "name": "touch", "type": "trigger" } ],
//     "states": [
//       { "name": "stand", "clip": "mary_stand" },              // speed 1
//       { "name": "walk", "clip": "mary_walk", "speed": 1.5 },
//       { "name": "touched", "clip": "mary_touch" },
//       { "name": "hidden" } ],                                  // no clip: holds the pose
//     "defaultState": "stand",                                   // default: the first state
//     "transitions": [
//       { "from": "any", "to": "touched", "conditions": [{ "parameter": "touch" }] },
//       { "from": "stand", "to": "walk", "conditions": [{ "parameter": "idle", "equals": false }] },
//       { "from": "walk", "to": "hidden", "conditions": [{ "parameter": "index", "greater": 2 }] },
//       { "from": "touched", "to": "stand", "exitTime": 1 } ] }
//
// A condition on a bool compares with "equals"; on an int with one of "equals",
// "notEqual", "greater" or "less"; on a trigger it holds while the trigger is set and has
// no comparison. "exitTime" is a fraction of the state's clip length: the transition waits
// until the state has played that far (a state without a clip has played through at once).
// A transition without conditions needs an exit time. An "any" transition never re-enters
// the state that is already playing, so a condition that stays true does not restart it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


namespace plimble {

class AnimationClip;

class Assets;

enum class ParameterType { Bool, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    int defaultValue = 0;  // bools and triggers as 0 or 1
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null: the state holds the pose as it is
    float speed = 1;                            // clip seconds per second, 0 or more
};

enum class ConditionMode { Equals, NotEqual, Greater, Less, TriggerSet };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::Equals;
    int value = 0;      // bools as 0 or 1

    [[nodiscard]] bool Holds(int parameterValue) const;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // fraction of the clip's length
};

struct AnimatorController {
    static constexpr const char* kKind = "animation controller";

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;  // at least one
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;  // in file order

    // Indices, or -1 when there is no such name.
    [[nodiscard]] int FindParameter(std::string_view parameterName) const;
    [[nodiscard]] int FindState(std::string_view stateName) const;

    // Reads anim/<name>.controller.json; throws AssetError naming the file and the item.
    static std::shared_ptr<const AnimatorController> Load(Assets& assets, const std::string& name);
};

}  // namespace plimble
