/*
 * Turns one input binding into short display codes. The gamepad and mouse codes come from looking
 * up the element's name in small tables, the keyboard code from its key. An empty string means
 * there is no code of that kind, and the collecting method relies on this to skip it.
 */
#include "core/input/input_utils.h"

#include "engine/input/input_actions.h"
#include "engine/input/key_code.h"

#include <string_view>
#include <utility>

namespace Veltra {

namespace {

// The match is exact, case included, and a name missing from the table gives an empty string.
std::string CodeFor(std::string_view name, std::initializer_list<std::pair<std::string_view, std::string_view>> table) {
    for (const auto& [element, code] : table)
        if (name == element) return std::string(code);
    return {};
}

} // namespace

// New codes go after those already in the list. With all kinds allowed, an element named "Cross"
// without a key appends just "×" and returns 1.
int InputUtils::GetActionElementMapCodes(const Engine::ActionElementMap& element, std::vector<std::string>& codes,
                                         bool allowKeyboard, bool allowMouse, bool allowGamepad) {
    int appended = 0;
    const auto append = [&](bool allowed, std::string code) {
        if (!allowed || code.empty()) return;
        codes.push_back(std::move(code));
        ++appended;
    };
    // The code is looked up even when its kind is not allowed; the flag only keeps it out of the
    // list.
    append(allowGamepad, GetActionElementGamepadCode(element));
    append(allowMouse, GetActionElementMouseCode(element));
    append(allowKeyboard, GetActionElementKeyboardCode(element));
    return appended;
}

std::string InputUtils::GetActionElementGamepadCode(const Engine::ActionElementMap& element) {
    return CodeFor(element.elementIdentifierName,
                   {{"Circle", "○"}, {"Square", "□"}, {"Cross", "×"}, {"Triangle", "△"}});
}

std::string InputUtils::GetActionElementMouseCode(const Engine::ActionElementMap& element) {
    return CodeFor(element.elementIdentifierName,
                   {{"Right Mouse Button", "RMB"}, {"Left Mouse Button", "LMB"}, {"Middle Mouse Button", "MMB"}});
}

std::string InputUtils::GetActionElementKeyboardCode(const Engine::ActionElementMap& element) {
    // Caught here so that an element without a key gives an empty code, not whatever name None
    // has.
    if (element.keyCode == Engine::KeyCode::None) return {};
    return std::string(Engine::KeyCodeName(element.keyCode));
}

} // namespace Veltra
