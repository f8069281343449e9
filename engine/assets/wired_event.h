#pragma once

#include "engine/core/callback_list.h"

namespace Engine {

// A callback list that content wires when it builds a scene or template (the authored
// events of a component), with no argument or one.
template <typename... Args>
using WiredEvent = CallbackList<Args...>;

} // namespace Engine
