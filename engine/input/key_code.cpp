/*
 * Maps key codes to their names and back through one table indexed by the enum's value.
 */
#include "engine/input/key_code.h"

#include <array>

namespace Engine {

namespace {
// Entries must follow the order of KeyCode exactly, as position is the only link between them:
// Backspace has value 1 and is entry 1. Surplus names fail to compile, but missing ones leave
// empty names at the end.
constexpr std::array<std::string_view, KeyCodeCount> kNames = {
    "None",
    "Backspace", "Tab", "Return", "Escape", "Space", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Quote", "Comma", "Minus", "Period", "Slash", "Semicolon", "Equals", "LeftBracket", "Backslash",
    "RightBracket", "BackQuote",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadPeriod", "KeypadDivide", "KeypadMultiply", "KeypadMinus", "KeypadPlus", "KeypadEnter",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "LeftCommand", "RightCommand",
    "CapsLock", "Menu", "Pause", "Print",
    "Mouse0", "Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5", "Mouse6",
};
} // namespace

std::string_view KeyCodeName(KeyCode key) {
    // Values from Count upwards fall back to entry 0, "None".
    const auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : kNames[0];
}

KeyCode KeyCodeFromName(std::string_view name) {
    // Starts at 1 because "None" and a failed search give the same result. The match is exact, so
    // "leftshift" is not found.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

} // namespace Engine
