#pragma once
// An operation of a component bound in a file: a button's press, a control's action.
//
//   "onPress": [{ "target": "Director", "component": "SceneManagerMary", "operation": "NextRhymes" },
//               { "target": "Home", "component": "SceneManagerHome", "operation": "AppAdClick", "argument": 3 }]

#include "platform/content/ComponentType.h"

namespace plimble {

struct OperationBinding {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;
    OperationArg argument;
    std::string targetPath, componentName;  // kept for the dump

    // Calls the operation if its target still exists; false otherwise.
    bool Invoke() const;
};

template <>
struct FieldCodec<OperationBinding> {
    static void Read(const Json& j, OperationBinding& out, LoadContext& ctx);
    static Json Write(const OperationBinding& v);
};

}  // namespace plimble
