#pragma once
// An operation of a component bound in a file: a button's press, a control's action.
//
//   "onPress": [{ "target": "Director", "component": "SceneManagerMary", "operation": "NextRhymes" },
//               { "target": "Home", "component": "SceneManagerHome", "operation": "AppAdClick", "argument": 3 }]
//
// A type that keeps its one live instance (the app controller, which survives scene changes
// while the copy a reloaded scene brings destroys itself) can be named instead of an object:
//
//   "onPress": [{ "instance": "GameManager", "operation": "Exit" }]
//
// and the call goes to whichever instance is live when it is made.

#include "platform/content/ComponentType.h"

namespace plimble {

struct OperationBinding {
    Ref<Component> target;
    const ComponentType* instanceOf = nullptr;  // bound to the type's live instance instead
    const OperationInfo* operation = nullptr;
    OperationArg argument;
    std::string targetPath, componentName;  // kept for the dump

    // Calls the operation if its target (or a live instance) exists; false otherwise.
    bool Invoke() const;
};
// Its field codec is in FieldRegistration.h.

}  // namespace plimble
