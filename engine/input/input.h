#pragma once

#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Engine {

// The devices as they are in this frame, read once per frame at the input stage. A press or a
// release shows in the ...Down and ...Up queries for exactly that frame; a press and a release
// that arrive for the same frame are seen over two frames, so neither is lost.
// Positions are screen pixels, origin bottom-left.
struct Input {
    // Fingers in the order they touched down.
    static int TouchCount();
    // A default touch, and an error, for an index outside 0..TouchCount()-1.
    static Touch GetTouch(int index);
    static bool TouchSupported();
    // While no finger is down, the left mouse button stands in for a touch with finger id 0
    // (on by default on the desktop, as in the editor).
    static bool MouseAsTouch();
    static void SetMouseAsTouch(bool enabled);

    // On a touch screen the first finger also acts as the left mouse button.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();
    static Vector2 MouseScrollDelta();

    // The mouse keys (KeyCode::Mouse0...) read the mouse buttons.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / pressed this frame.
    static bool AnyKey();
    static bool AnyKeyDown();
};

} // namespace Engine
