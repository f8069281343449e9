#pragma once

#include "engine/math/vector2.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels, origin bottom-left.
struct Touch {
    int fingerId = -1;
    Vector2 position;
    // Movement since the previous frame, in pixels.
    Vector2 deltaPosition;
    // Seconds of real time since the touch last changed.
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
    // 1 for a single tap, 2 for a double tap, ...
    int tapCount = 1;
};

} // namespace Engine
