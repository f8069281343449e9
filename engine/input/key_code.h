#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// Keys of the keyboard and the buttons of the mouse, as the game names them.
enum class KeyCode : std::uint16_t {
    None,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Quote, Comma, Minus, Period, Slash, Semicolon, Equals, LeftBracket, Backslash, RightBracket, BackQuote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand,
    CapsLock, Menu, Pause, Print,
    // The mouse buttons, readable through the key queries too.
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    Count
};

inline constexpr int KeyCodeCount = static_cast<int>(KeyCode::Count);
inline constexpr int MouseButtonCount = 7;

// The key's name as written above ("LeftShift", "BackQuote"); "None" for anything unknown.
std::string_view KeyCodeName(KeyCode key);
// KeyCode::None for a name that is not a key.
KeyCode KeyCodeFromName(std::string_view name);

constexpr bool IsMouseKey(KeyCode key) { return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6; }
constexpr int MouseButtonOf(KeyCode key) { return static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0); }

} // namespace Engine
