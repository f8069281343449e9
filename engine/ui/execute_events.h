#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_interfaces.h"

#include <type_traits>

namespace Engine {

namespace internal {
// Type-erased forms of the calls below: `accepts` tells whether a component handles the
// event, `call` runs its handler with `context`.
using HandlerTest = bool (*)(Component* component);
using HandlerCall = void (*)(Component* component, void* context);
bool ExecuteOn(GameObject* target, HandlerTest accepts, HandlerCall call, void* context);
GameObject* FindHandler(GameObject* root, HandlerTest accepts);
GameObject* ExecuteUp(GameObject* root, HandlerTest accepts, HandlerCall call, void* context);
} // namespace internal

// Sends UI events to objects. Handlers run one after the other in component order; each runs
// as a hook of its component, so one that destroys its own object (even at once) is safe, and
// one that throws is logged and ends only its own call.
struct ExecuteEvents {
    // Every active, enabled handler on `target`; false when it has none.
    template <typename Handler, typename Arg, typename Data>
    static bool Execute(GameObject* target, Data& data, void (Handler::*method)(Arg&)) {
        static_assert(std::is_base_of_v<Arg, Data>);
        Context<Handler, Arg> context{data, method};
        return internal::ExecuteOn(target, &Accepts<Handler>, &Call<Handler, Arg>, &context);
    }
    // The first object from `root` up through its parents that can take the event, which is
    // sent there; that object, or none.
    template <typename Handler, typename Arg, typename Data>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Arg&)) {
        static_assert(std::is_base_of_v<Arg, Data>);
        Context<Handler, Arg> context{data, method};
        return internal::ExecuteUp(root, &Accepts<Handler>, &Call<Handler, Arg>, &context);
    }
    // The first object from `root` up that has an active, enabled handler of this kind.
    template <typename Handler> static GameObject* GetEventHandler(GameObject* root) {
        return internal::FindHandler(root, &Accepts<Handler>);
    }
    template <typename Handler> static bool CanHandleEvent(GameObject* object);

private:
    template <typename Handler, typename Arg> struct Context {
        Arg& data;
        void (Handler::*method)(Arg&);
    };
    template <typename Handler> static bool Accepts(Component* component) {
        return dynamic_cast<Handler*>(component) != nullptr;
    }
    template <typename Handler, typename Arg> static void Call(Component* component, void* context) {
        auto& typed = *static_cast<Context<Handler, Arg>*>(context);
        (dynamic_cast<Handler*>(component)->*typed.method)(typed.data);
    }
};

template <typename Handler> bool ExecuteEvents::CanHandleEvent(GameObject* object) {
    return object && internal::FindHandler(object, &Accepts<Handler>) == object;
}

} // namespace Engine
