#include "engine/ui/execute_events.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime_state.h"

#include <deque>
#include <vector>

namespace Engine::internal {

namespace {
// One list of handlers per nesting level: a handler may send events of its own. A deque keeps
// the outer levels' lists in place while inner ones are added.
std::deque<std::vector<Weak<Component>>> gHandlerLists;
std::size_t gDepth = 0;

bool Takes(Component* component, HandlerTest accepts) { return accepts(component) && component->IsActiveAndEnabled(); }
} // namespace

bool ExecuteOn(GameObject* target, HandlerTest accepts, HandlerCall call, void* context) {
    if (!target || target->IsDestroyed()) return false;
    if (gDepth == gHandlerLists.size()) gHandlerLists.emplace_back();
    std::vector<Weak<Component>>& handlers = gHandlerLists[gDepth++];
    handlers.clear();
    for (const auto& component : target->Components())
        if (Takes(component.get(), accepts)) handlers.emplace_back(component.get());
    RuntimeState* state = TryState();
    for (const auto& weak : handlers) {
        Component* component = weak.Get();
        // An earlier handler may have destroyed or disabled a later one.
        if (!component || !component->IsActiveAndEnabled()) continue;
        if (state)
            state->Invoke(component, [&] { call(component, context); });
        else
            call(component, context);
    }
    const bool handled = !handlers.empty();
    handlers.clear();
    --gDepth;
    return handled;
}

GameObject* FindHandler(GameObject* root, HandlerTest accepts) {
    for (GameObject* at = root; at; at = at->ParentObject())
        for (const auto& component : at->Components())
            if (Takes(component.get(), accepts)) return at;
    return nullptr;
}

GameObject* ExecuteUp(GameObject* root, HandlerTest accepts, HandlerCall call, void* context) {
    GameObject* handler = FindHandler(root, accepts);
    return handler && ExecuteOn(handler, accepts, call, context) ? handler : nullptr;
}

} // namespace Engine::internal
