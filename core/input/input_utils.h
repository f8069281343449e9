#pragma once

#include <string>
#include <vector>

namespace Engine {
struct ActionElementMap;
}

namespace Veltra {

// Short codes to show for the bindings of an input action: "×" for a gamepad's cross button,
// "LMB" for the left mouse button, the key's name for a keyboard key.
struct InputUtils {
    // Appends the element's gamepad, mouse and keyboard codes, in that order, each when allowed
    // and not empty; returns how many it appended (0 to 3).
    static int GetActionElementMapCodes(const Engine::ActionElementMap& element, std::vector<std::string>& codes,
                                        bool allowKeyboard, bool allowMouse, bool allowGamepad);
    // Empty when the element has no code of that kind.
    static std::string GetActionElementGamepadCode(const Engine::ActionElementMap& element);
    static std::string GetActionElementMouseCode(const Engine::ActionElementMap& element);
    static std::string GetActionElementKeyboardCode(const Engine::ActionElementMap& element);
};

} // namespace Veltra
