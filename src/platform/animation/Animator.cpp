/*
 * Runs a state machine whose states may play clips and whose transitions wait on named parameters.
 * All parameter values are kept as ints in values_, in the order of the controller's list, so one
 * index serves both. bound_ is the controller that values_ and state_ belong to; after
 * `controller` is changed the two differ until the next Bind. Setters therefore bind before they
 * write, while the const getters answer with the new controller's defaults.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationClip.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

namespace {

const char* TypeWithArticle(ParameterType type) {
    switch (type) {
        case ParameterType::Bool: return "a bool";
        case ParameterType::Int: return "an int";
        case ParameterType::Trigger: return "a trigger";
    }
    return "?";
}

// The parameters by name, as the dump shows them: ints as numbers, bools and triggers as bools.
Json ParametersOf(const Animator& animator) {
    Json out = Json::object();
    if (!animator.controller) return out;
    // The getter is chosen by type, because each one warns about a parameter of a kind it does not
    // accept.
    for (const AnimatorParameter& p : animator.controller->parameters)
        out[p.name] = p.type == ParameterType::Int ? Json(animator.GetInteger(p.name)) : Json(animator.GetBool(p.name));
    return out;
}

}  // namespace

void Animator::Describe(ComponentType::Builder<Animator>& type) {
    type.Field("controller", &Animator::controller)
        .Property("state", [](const Animator& a) { return a.controller ? Json(a.CurrentStateName()) : Json(nullptr); })
        .Property("parameters", [](const Animator& a) { return ParametersOf(a); })
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger);
}

Animator::Animator() { UseLateStep(); }

void Animator::OnCreate() { Bind(); }

// Takes up a changed controller, dropping the old values and starting its default state. Setting
// the same controller again resets nothing. When the controller is cleared, state_ keeps its old
// number, so bound_ must be checked before state_ is used.
void Animator::Bind() {
    if (bound_ == controller) return;
    bound_ = controller;
    values_.clear();
    if (!bound_) return;
    for (const AnimatorParameter& p : bound_->parameters) values_.push_back(p.defaultValue);
    Enter(bound_->defaultState);
}

// `index` must come from Parameter, which has then made sure that there is a controller.
int Animator::Value(int index) const {
    // Before Bind (a controller set a moment ago) the values are the controller's defaults.
    return bound_ == controller ? values_[static_cast<size_t>(index)]
                                : controller->parameters[static_cast<size_t>(index)].defaultValue;
}

// Returns the parameter's index, or -1 if there is no controller, no such name or a type outside
// `types`. The message names the first type listed as the one wanted. Warnings are remembered by
// name alone, so a second, different fault with the same name is not logged.
int Animator::Parameter(std::string_view name, std::initializer_list<ParameterType> types) const {
    auto warn = [&](const std::string& why) {
        if (warned_.insert(std::string(name)).second)
            LogWarning("Animator on " + Object().Path() + ": " + why + "; the call is ignored");
    };
    if (!controller) {
        warn("no controller, so no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    int index = controller->FindParameter(name);
    if (index < 0) {
        warn("controller \"" + controller->name + "\" has no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    ParameterType actual = controller->parameters[static_cast<size_t>(index)].type;
    if (std::find(types.begin(), types.end(), actual) == types.end()) {
        warn("\"" + std::string(name) + "\" is " + TypeWithArticle(actual) + " parameter, not " +
             TypeWithArticle(*types.begin()));
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    Bind();
    if (int i = Parameter(name, {ParameterType::Bool}); i >= 0) values_[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, {ParameterType::Bool, ParameterType::Trigger});
    return i >= 0 && Value(i) != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    Bind();
    if (int i = Parameter(name, {ParameterType::Int}); i >= 0) values_[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, {ParameterType::Int});
    return i >= 0 ? Value(i) : 0;
}

void Animator::SetTrigger(const std::string& name) {
    Bind();
    if (int i = Parameter(name, {ParameterType::Trigger}); i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    Bind();
    if (int i = Parameter(name, {ParameterType::Trigger}); i >= 0) values_[static_cast<size_t>(i)] = 0;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string kNoState;
    if (!controller) return kNoState;
    int s = bound_ == controller ? state_ : controller->defaultState;
    return controller->states[static_cast<size_t>(s)].name;
}

bool Animator::IsInState(std::string_view name) const { return controller && CurrentStateName() == name; }

// The fresh flag makes the next step include its starting time, so that events at 0 in the new
// state's clip fire.
void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
    isStateFresh_ = true;
}

// Any-state transitions come before the current state's own, and within each group the first ready
// one in the controller's order wins. An any-state transition into the current state is skipped,
// or it would restart that state on each step while its conditions held. A state's own transition
// back to itself is allowed.
const AnimatorTransition* Animator::NextTransition() const {
    const AnimatorState& current = bound_->states[static_cast<size_t>(state_)];
    auto isReady = [&](const AnimatorTransition& t) {
        // The exit time is a share of the clip's length, held against unwrapped time: 0.75 of a
        // 0.8 s clip is reached after 0.6 s and stays reached in later laps. A state without a
        // clip does not wait for it.
        if (t.exitTime && current.clip &&
            stateTime_ + kWaitTolerance < *t.exitTime * current.clip->length)
            return false;
        for (const AnimatorCondition& c : t.conditions)
            if (!c.Holds(values_[static_cast<size_t>(c.parameter)])) return false;
        return true;
    };
    for (const AnimatorTransition& t : bound_->transitions)
        if (t.from == AnimatorTransition::kAnyState && t.to != state_ && isReady(t)) return &t;
    for (const AnimatorTransition& t : bound_->transitions)
        if (t.from == state_ && isReady(t)) return &t;
    return nullptr;
}

// Events fire last, so an operation they call finds any transition already made, and a trigger it
// sets is weighed in the next step. At most one transition is taken per step.
void Animator::LateStep() {
    Bind();
    if (!bound_) return;
    // Held here: an event may give the Animator another controller.
    const std::shared_ptr<const AnimatorController> running = bound_;
    const AnimatorState& played = running->states[static_cast<size_t>(state_)];
    const float from = stateTime_;
    const bool isFirstStep = isStateFresh_;
    stateTime_ += GetWorld().DeltaTime() * played.speed;
    isStateFresh_ = false;
    const float to = stateTime_;
    // Posed before the transition too, so a clip's last pose is shown when it is left for a
    // state without a clip.
    if (played.clip) played.clip->Apply(Object(), to);

    if (const AnimatorTransition* t = NextTransition()) {
        // Uses up the triggers this transition waited for, so that one SetTrigger does not drive a
        // second transition. Other triggers stay set until they are used or reset.
        for (const AnimatorCondition& c : t->conditions)
            if (c.mode == ConditionMode::TriggerSet) values_[static_cast<size_t>(c.parameter)] = 0;
        // The new state starts at 0; time played beyond the exit point is not carried over.
        Enter(t->to);
        // Posed at once, so that the old state's pose is not left standing until the next step.
        if (const auto& clip = running->states[static_cast<size_t>(state_)].clip) clip->Apply(Object(), 0);
    }
    // The state that played this step owns the events its time crossed, even if it was just left.
    if (played.clip && IsActiveAndEnabled()) played.clip->FireEvents(*this, from, to, isFirstStep);
}

}  // namespace plimble
