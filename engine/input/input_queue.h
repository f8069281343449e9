#pragma once

#include "engine/math/vector2.h"

#include <cstdint>
#include <vector>

namespace Engine {

// One change of a device, in the order it happened. Positions are screen pixels, origin bottom-left.
struct InputEvent {
    enum class Kind : std::uint8_t {
        KeyDown, KeyUp,
        MouseDown, MouseUp, MouseMove, MouseScroll,
        TouchDown, TouchMove, TouchUp, TouchCancel,
    };
    Kind kind = Kind::MouseMove;
    int code = 0;       // the key, the mouse button or the finger id
    Vector2 position;   // the pointer's position, or the scroll amount
};

// Device events waiting for the next frame's input stage, which reads them all in order.
class InputQueue {
public:
    void Push(const InputEvent& event) { _events.push_back(event); }
    bool Empty() const { return _events.empty(); }
    const std::vector<InputEvent>& Events() const { return _events; }
    void Clear() { _events.clear(); }

private:
    std::vector<InputEvent> _events;
};

} // namespace Engine
