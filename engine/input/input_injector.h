#pragma once

#include "engine/input/key_code.h"
#include "engine/math/vector2.h"

namespace Engine {

// Feeds device events to the current runtime; they take effect at the next frame's input stage.
// The window sends what the system reports through here; tests script fingers, mice and keys.
// Positions are screen pixels, origin bottom-left.
struct InputInjector {
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);

    static void MouseMove(Vector2 position);
    // Button 0 is the left one, 1 the right, 2 the middle.
    static void MouseDown(int button);
    static void MouseDown(int button, Vector2 position);
    static void MouseUp(int button);
    static void MouseUp(int button, Vector2 position);
    // Wheel notches; positive y scrolls up.
    static void MouseScroll(Vector2 delta);

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);

    // Whether the device has a touch screen (the window sets it from the system).
    static void SetTouchSupported(bool supported);
};

} // namespace Engine
