/*
 * Loads an animation controller from JSON into vectors where conditions and transitions refer to
 * parameters and states by index. Load reads parameters first, then states, then the default state
 * and the transitions, because the later steps look names up in the lists filled before them. The
 * readers append to the one AnimatorController being built, and bad input ends the load through
 * AssetFile's Fail with the item named. After that, the Find methods turn names into indices and
 * AnimatorCondition::Holds tests one parameter value.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/AnimationClip.h"

#include <array>
#include <utility>

#include "platform/content/AssetFile.h"
#include "platform/content/Assets.h"

namespace plimble {

namespace {

// Reserved: ReadStates refuses a state of this name, so in a transition's "from" it can only mean
// AnimatorTransition::kAnyState.
constexpr std::string_view kAny = "any";

constexpr std::array<std::pair<std::string_view, ParameterType>, 3> kParameterTypes{{
    {"bool", ParameterType::Bool},
    {"int", ParameterType::Int},
    {"trigger", ParameterType::Trigger},
}};

// The words are the JSON keys of a condition. ReadCondition lists them again in its ExpectObject
// call, so a new comparison has to be added there and in Holds as well.
constexpr std::array<std::pair<std::string_view, ConditionMode>, 4> kComparisons{{
    {"equals", ConditionMode::Equals},
    {"notEqual", ConditionMode::NotEqual},
    {"greater", ConditionMode::Greater},
    {"less", ConditionMode::Less},
}};

// Appends in file order. The position in the list is the index that conditions keep, so the list
// must not be reordered afterwards.
void ReadParameters(const AssetFile& f, const Json& list, AnimatorController& c) {
    f.List(list, "parameters");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "parameter " + std::to_string(i + 1);
        const Json& j = list[i];
        f.ExpectObject(j, where, {"name", "type", "default"});
        AnimatorParameter p;
        p.name = f.String(f.Require(j, "name", where), where + " name");
        where = "parameter " + Quoted(p.name);
        // Searched before this parameter is appended, so a match is an earlier one with the same
        // name.
        if (c.FindParameter(p.name) >= 0) f.Fail(where, "listed twice");
        const std::string& type = f.String(f.Require(j, "type", where), where + " type");
        bool known = false;
        for (const auto& [word, value] : kParameterTypes)
            if (type == word) {
                p.type = value;
                known = true;
            }
        if (!known) f.Fail(where, "unknown type " + Quoted(type) + " (the types are bool, int and trigger)");
        // Left out, the default stays 0. A trigger's default is read as a bool too, so true stores
        // 1, the value Holds takes as set.
        if (const Json* d = AssetFile::Find(j, "default"))
            p.defaultValue = p.type == ParameterType::Int ? f.Integer(*d, where + " default")
                                                          : static_cast<int>(f.Bool(*d, where + " default"));
        c.parameters.push_back(std::move(p));
    }
}

void ReadStates(const AssetFile& f, const Json& list, AnimatorController& c) {
    f.List(list, "states");
    if (list.empty()) f.Fail("states", "a controller needs at least one state");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "state " + std::to_string(i + 1);
        const Json& j = list[i];
        f.ExpectObject(j, where, {"name", "clip", "speed"});
        AnimatorState s;
        s.name = f.String(f.Require(j, "name", where), where + " name");
        where = "state " + Quoted(s.name);
        if (s.name == kAny) f.Fail(where, "\"any\" stands for every state in transitions; give the state another name");
        if (c.FindState(s.name) >= 0) f.Fail(where, "listed twice");
        // An explicit null counts as no clip, the same as leaving the key out.
        if (const Json* clip = AssetFile::Find(j, "clip"); clip && !clip->is_null()) {
            const std::string& clipName = f.String(*clip, where + " clip");
            try {
                s.clip = f.GetAssets().Get<AnimationClip>(clipName);
            } catch (const AssetError& e) {
                // Failing again through `f` puts the state and the clip's name in front of the
                // clip's own message, so the error leads back to this controller.
                f.Fail(where, "clip " + Quoted(clipName) + ": " + e.what());
            }
        }
        if (const Json* speed = AssetFile::Find(j, "speed")) {
            s.speed = f.Number(*speed, where + " speed");
            // Zero is allowed: the state's time then stands still.
            if (s.speed < 0) f.Fail(where + " speed", "must be 0 or more");
        }
        c.states.push_back(std::move(s));
    }
}

// Turns one condition into an index, a mode and a number, so Holds needs no names or types. If
// "index" is the second parameter, {"parameter": "index", "greater": 2} becomes parameter 1, mode
// Greater, value 2, which holds from 3 up.
AnimatorCondition ReadCondition(const AssetFile& f, const Json& j, const std::string& where,
                                const AnimatorController& c) {
    f.ExpectObject(j, where, {"parameter", "equals", "notEqual", "greater", "less"});
    const std::string& name = f.String(f.Require(j, "parameter", where), where + " parameter");
    AnimatorCondition condition;
    condition.parameter = c.FindParameter(name);
    if (condition.parameter < 0) f.Fail(where, "unknown parameter " + Quoted(name));
    const AnimatorParameter& p = c.parameters[static_cast<size_t>(condition.parameter)];

    // Also records whether a comparison was found: a second one fails in the loop, and null tells
    // the switch below that none was given.
    const Json* value = nullptr;
    std::string_view comparison;
    for (const auto& [word, mode] : kComparisons)
        if (const Json* v = AssetFile::Find(j, word)) {
            if (value) f.Fail(where, "give one comparison, not both " + Quoted(comparison) + " and " + Quoted(word));
            value = v;
            comparison = word;
            condition.mode = mode;
        }
    const std::string said = where + " (" + Quoted(name) + ")";
    switch (p.type) {
        case ParameterType::Trigger:
            if (value) f.Fail(said, "a trigger condition holds while the trigger is set; it takes no " + Quoted(comparison));
            // Replaces the default Equals, which would compare with 0 and so hold while the
            // trigger is not set.
            condition.mode = ConditionMode::TriggerSet;
            break;
        case ParameterType::Bool:
            if (!value) f.Fail(said, "a bool condition needs \"equals\": true or false");
            if (condition.mode != ConditionMode::Equals)
                f.Fail(said, "a bool parameter is compared with \"equals\", not " + Quoted(comparison));
            condition.value = f.Bool(*value, said + " equals");
            break;
        case ParameterType::Int:
            if (!value) f.Fail(said, "an int condition needs one of \"equals\", \"notEqual\", \"greater\" or \"less\"");
            condition.value = f.Integer(*value, said + " " + std::string(comparison));
            break;
    }
    return condition;
}

// With `allowAny` false, "any" goes to FindState and fails there, since no state can have that
// name. A transition may start anywhere but must end in a real state.
int RequireState(const AssetFile& f, const Json& j, const char* key, const std::string& where,
                 const AnimatorController& c, bool allowAny) {
    const std::string& name = f.String(f.Require(j, key, where), where + " " + key);
    if (allowAny && name == kAny) return AnimatorTransition::kAnyState;
    int index = c.FindState(name);
    if (index < 0) f.Fail(where, std::string(key) + ": unknown state " + Quoted(name));
    return index;
}

void ReadTransitions(const AssetFile& f, const Json& list, AnimatorController& c) {
    f.List(list, "transitions");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "transition " + std::to_string(i + 1);
        const Json& j = list[i];
        f.ExpectObject(j, where, {"from", "to", "conditions", "exitTime"});
        AnimatorTransition t;
        t.from = RequireState(f, j, "from", where, c, /*allowAny=*/true);
        t.to = RequireState(f, j, "to", where, c, /*allowAny=*/false);
        if (const Json* conditions = AssetFile::Find(j, "conditions")) {
            f.List(*conditions, where + " conditions");
            for (size_t k = 0; k < conditions->size(); ++k)
                t.conditions.push_back(
                    ReadCondition(f, (*conditions)[k], where + " condition " + std::to_string(k + 1), c));
        }
        if (const Json* exit = AssetFile::Find(j, "exitTime")) {
            t.exitTime = f.Number(*exit, where + " exitTime");
            if (*t.exitTime < 0) f.Fail(where + " exitTime", "must be 0 or more (a fraction of the clip's length)");
        }
        // What counts is whether an exit time was given, not its value, so 0 is enough.
        if (t.conditions.empty() && !t.exitTime)
            f.Fail(where, "a transition without conditions needs an \"exitTime\", or it would fire at once every time");
        c.transitions.push_back(std::move(t));
    }
}

}  // namespace

// Takes the stored int form, with bools and triggers as 0 or 1. TriggerSet ignores `value`.
bool AnimatorCondition::Holds(int parameterValue) const {
    switch (mode) {
        case ConditionMode::Equals: return parameterValue == value;
        case ConditionMode::NotEqual: return parameterValue != value;
        case ConditionMode::Greater: return parameterValue > value;
        case ConditionMode::Less: return parameterValue < value;
        case ConditionMode::TriggerSet: return parameterValue != 0;
    }
    // Reached only if `mode` is none of the enumerators.
    return false;
}

// Compares from the front, case included. ReadParameters calls it while the list is still filling,
// so it then sees just the parameters read so far.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(Assets& assets, const std::string& name) {
    AssetFile f(assets, "anim/" + name + ".controller.json");
    const Json& root = f.Root();
    f.ExpectObject(root, "", {"parameters", "states", "defaultState", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    if (const Json* parameters = AssetFile::Find(root, "parameters")) ReadParameters(f, *parameters, *c);
    // Required, unlike the other sections, and refused when empty, so state 0 is a valid default
    // when "defaultState" is left out.
    ReadStates(f, f.Require(root, "states", ""), *c);
    if (const Json* initial = AssetFile::Find(root, "defaultState")) {
        const std::string& stateName = f.String(*initial, "defaultState");
        c->defaultState = c->FindState(stateName);
        if (c->defaultState < 0) f.Fail("defaultState", "unknown state " + Quoted(stateName));
    }
    // Last, since conditions need the parameters, and "from" and "to" need the states.
    if (const Json* transitions = AssetFile::Find(root, "transitions")) ReadTransitions(f, *transitions, *c);
    return c;
}

}  // namespace plimble
