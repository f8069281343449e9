#pragma once

#include "core/references/object_reference_scope.h"

#include <string>
#include <string_view>
#include <vector>

namespace Veltra {

// The stack of reference scopes of one engine run; the operations act on the scope on top. Each
// area pushes one when it is created and pops the top one when it goes.
class ObjectReferenceStack {
public:
    static int StackSize();

    static void PushScope(std::string_view id);
    // Pushes and pops are paired by their callers; a pop on an empty stack is logged.
    static void PopScope();
    // False with an empty stack.
    static bool TryPeekScope(ObjectReferenceScope& scope);

    // With an empty stack these give -1, none or the empty string and change nothing.
    static int AddReference(Engine::GameObject* sceneObject);
    static int FindReference(std::string_view name);
    static Engine::GameObject* GetObject(int handle);
    static std::string GetScopeID();

private:
    static std::vector<ObjectReferenceScope>& ScopeStack();
};

} // namespace Veltra
