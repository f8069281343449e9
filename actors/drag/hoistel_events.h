#pragma once

#include "actors/drag/event_data.h"
#include "engine/assets/wired_event.h"
#include "engine/core/object.h"

#include <cstddef>

namespace Veltra {
class Base2DActor;
}

namespace Studio::Brackwell::Hoistel::Events {

// A per-object event that can hold the handler of the object's own actor ahead of its entries:
// every draggable actor wires one to each of its drag component's events, so a link is kept in
// place of an entry. It runs, counts and clears as the first entry would.
// The list is a private base: reached as a plain list, an event would run without its lead.
template <typename... Args> class ActorLedEvent : private Engine::WiredEvent<Args...> {
    using Base = Engine::WiredEvent<Args...>;

public:
    using typename Base::Callback;
    using typename Base::Token;
    using Base::Add;
    using Base::Remove;

    using Handler = void (*)(Veltra::Base2DActor&, Args...);

    ActorLedEvent() = default;
    ActorLedEvent(const ActorLedEvent&) = delete;
    ActorLedEvent& operator=(const ActorLedEvent&) = delete;

    // Takes `handler`, called on the actor `actor` names while it lives, as the first listener;
    // false, taking nothing, once the event has a listener.
    bool Lead(const Engine::Weak<Veltra::Base2DActor>* actor, Handler handler) {
        if (_lead || !Base::Empty()) return false;
        _lead = actor;
        _handler = handler;
        return true;
    }

    void Invoke(Args... args) {
        if (!_lead) {
            Base::Invoke(args...);
            return;
        }
        Base::InvokeLed(
            [this](Args... leadArgs) {
                if (Veltra::Base2DActor* actor = _lead ? _lead->Get() : nullptr) _handler(*actor, leadArgs...);
            },
            args...);
    }
    void Clear() {
        _lead = nullptr;
        _handler = nullptr;
        Base::Clear();
    }
    std::size_t Count() const { return Base::Count() + (_lead ? 1 : 0); }
    bool Empty() const { return Count() == 0; }

private:
    const Engine::Weak<Veltra::Base2DActor>* _lead = nullptr;
    Handler _handler = nullptr;
};

// The drag component's per-object events, wired on templates or added to at run time.
using TouchedEvent = ActorLedEvent<>;
using SelectionChangedEvent = ActorLedEvent<>;
using SelectedEvent = Engine::WiredEvent<const Data::Abstractions::ISelectedEventData&>;
using DeselectedEvent = Engine::WiredEvent<const Data::Abstractions::IDeselectedEventData&>;
using GrabbedEvent = ActorLedEvent<const Data::Abstractions::IGrabbedEventData&>;
using DraggedEvent = ActorLedEvent<const Data::Abstractions::IDraggedEventData&>;
using ReleasedEvent = ActorLedEvent<const Data::Abstractions::IReleasedEventData&>;
using PlacedEvent = ActorLedEvent<const Data::Abstractions::IPlacedEventData&>;
using ResetEvent = ActorLedEvent<const Data::Abstractions::IResetEventData&>;
using BlockedEvent = Engine::WiredEvent<const Data::Abstractions::IBlockedEventData&>;

} // namespace Studio::Brackwell::Hoistel::Events
