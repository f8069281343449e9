#pragma once

namespace Engine {

enum class CursorLockMode { None, Locked, Confined };

// The mouse cursor of the window: held to the window or free, shown or hidden.
struct Cursor {
    static CursorLockMode LockState();
    static void SetLockState(CursorLockMode mode);
    static bool Visible();
    static void SetVisible(bool visible);
};

} // namespace Engine
