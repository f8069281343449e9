/*
 * Keeps the current run's reference scopes in a vector whose back is the top, and forwards each
 * operation to that top scope. Handles from a scope further down do not resolve until the scopes
 * above it are popped.
 */
#include "core/references/object_reference_stack.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Veltra {

std::vector<ObjectReferenceScope>& ObjectReferenceStack::ScopeStack() {
    // The local type serves as the key of the run's state, so each run has its own stack and no
    // other code can name it.
    struct Scopes {
        std::vector<ObjectReferenceScope> stack;
    };
    return Engine::Runtime::RunState<Scopes>().stack;
}

int ObjectReferenceStack::StackSize() { return static_cast<int>(ScopeStack().size()); }

void ObjectReferenceStack::PushScope(std::string_view id) {
    ObjectReferenceScope scope;
    scope.Initialize(id);
    ScopeStack().push_back(std::move(scope));
}

void ObjectReferenceStack::PopScope() {
    auto& stack = ScopeStack();
    if (stack.empty()) {
        Engine::Debug::LogError("[ObjectReferenceStack] cannot pop a scope from an empty stack.");
        return;
    }
    // Drops only the stack's own copy; a scope obtained from TryPeekScope still holds the table
    // and goes on resolving its handles.
    stack.pop_back();
}

bool ObjectReferenceStack::TryPeekScope(ObjectReferenceScope& scope) {
    auto& stack = ScopeStack();
    if (stack.empty()) return false;
    // The copy shares the table, so references added through it are seen by the stack as well. On
    // an empty stack the caller's scope is left unchanged.
    scope = stack.back();
    return true;
}

int ObjectReferenceStack::AddReference(Engine::GameObject* sceneObject) {
    auto& stack = ScopeStack();
    return stack.empty() ? -1 : stack.back().AddReference(sceneObject);
}

int ObjectReferenceStack::FindReference(std::string_view name) {
    auto& stack = ScopeStack();
    return stack.empty() ? -1 : stack.back().FindReference(name);
}

Engine::GameObject* ObjectReferenceStack::GetObject(int handle) {
    auto& stack = ScopeStack();
    return stack.empty() ? nullptr : stack.back().GetObject(handle);
}

std::string ObjectReferenceStack::GetScopeID() {
    auto& stack = ScopeStack();
    return stack.empty() ? std::string() : stack.back().ID();
}

} // namespace Veltra
