#pragma once

#include <cstdint>

// What the touch controller tells a drag component about its touch.
enum class DragState : std::int32_t { Held = 0, Released = 1, RetroactivelyNeverGrabbed = 2 };
