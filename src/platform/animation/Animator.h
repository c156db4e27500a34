#pragma once
// Runs an animation controller on its object: one layer (layer 0) of states whose clips pose
// the object and its descendants, moved between by the controller's transitions.
//
// Each frame, in LateStep (after routines, so a story's parameter changes show the same
// frame): the current state's time advances by deltaTime x the state's speed and its clip
// poses the objects; then at most one transition fires, "any" transitions first, each group
// in file order; entering a state poses its clip at 0, and a trigger the transition tested
// is consumed. Last, the events the played state's time crossed are called, so an event at
// the end of a clip fires on the step its exit time is met. A state without a clip keeps
// the pose it was left in. A trigger stays set until a transition consumes it or
// ResetTrigger clears it.
//
// Parameters exist from creation with the controller's defaults, so other components may
// set them in their OnCreate or OnStart, before the Animator's first frame. A disabled
// Animator keeps its state and pose and goes on from there when enabled again.
//
// Scene fields: "controller" (an animation controller by name). Dump: "state" and
// "parameters" ({name: value}: bools and triggers as booleans, ints as numbers). Bindable
// operations (buttons, animation events): SetTrigger and ResetTrigger, taking the name.

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/content/ComponentType.h"

namespace plimble {

class Animator : public Component {
public:
    static void Describe(ComponentType::Builder<Animator>& type);

    Animator();

    // Set at run time, a different controller starts over from its default state.
    std::shared_ptr<const AnimatorController> controller;

    // A name the controller lacks, or of another type, is a warning logged once per
    // Animator and name; reading it gives false or 0. GetBool reads triggers too.
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Layer 0's current state; empty without a controller.
    [[nodiscard]] const std::string& CurrentStateName() const;
    [[nodiscard]] bool IsInState(std::string_view name) const;
    // Seconds the current state's clip has played (speed applied), from 0 at entry.
    [[nodiscard]] float StateTime() const { return stateTime_; }


protected:
    void OnCreate() override;
    void LateStep() override;

private:
    // Takes up `controller` if it is not the one in use: defaults, default state.
    void Bind();
    // The index of `name` if it is a parameter of one of `types`; -1 with a warning if not.
    int Parameter(std::string_view name, std::initializer_list<ParameterType> types) const;
    [[nodiscard]] int Value(int parameter) const;
    [[nodiscard]] const AnimatorTransition* NextTransition() const;
    void Enter(int state);

    std::shared_ptr<const AnimatorController> bound_;  // the one `values_` and `state_` belong to
    std::vector<int> values_;  // per parameter; bools and triggers as 0 or 1
    int state_ = 0;
    float stateTime_ = 0;        // seconds of clip time
    bool isStateFresh_ = true;   // entered, not yet advanced: its events at 0 are still due
    mutable std::set<std::string> warned_;  // parameter names already warned about
};

}  // namespace plimble
