#pragma once

#include "actors/drag/event_data.h"
#include "engine/assets/wired_event.h"

namespace Studio::Brackwell::Hoistel::Events {

// The drag component's per-object events, wired on templates or added to at run time.
using SelectedEvent = Engine::WiredEvent<const Data::Abstractions::ISelectedEventData&>;
using DeselectedEvent = Engine::WiredEvent<const Data::Abstractions::IDeselectedEventData&>;
using GrabbedEvent = Engine::WiredEvent<const Data::Abstractions::IGrabbedEventData&>;
using DraggedEvent = Engine::WiredEvent<const Data::Abstractions::IDraggedEventData&>;
using ReleasedEvent = Engine::WiredEvent<const Data::Abstractions::IReleasedEventData&>;
using PlacedEvent = Engine::WiredEvent<const Data::Abstractions::IPlacedEventData&>;
using ResetEvent = Engine::WiredEvent<const Data::Abstractions::IResetEventData&>;
using BlockedEvent = Engine::WiredEvent<const Data::Abstractions::IBlockedEventData&>;

} // namespace Studio::Brackwell::Hoistel::Events
