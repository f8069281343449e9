/*
 * Checks the short labels shown for gamepad, mouse and keyboard bindings. GetActionElementMapCodes
 * appends the labels of the allowed kinds to a list, and the three single lookups are then tested
 * on their own. Gamepad and mouse labels go by the element's name, keyboard labels by its key
 * code.
 */
#include "core/input/input_utils.h"

#include "engine/input/input_actions.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::InputUtils;

TEST(InputUtilsTest, CodesFollowTheAllowedKindsInGamepadMouseKeyboardOrder) {
    ActionElementMap cross = ActionElementMap::Joystick(1, "Cross");
    ActionElementMap space = ActionElementMap::Key(1, KeyCode::Space);
    // A key that bears a mouse button's name matches both as mouse and as keyboard, which makes
    // the order of the labels visible.
    ActionElementMap oddlyNamedKey = space;
    oddlyNamedKey.elementIdentifierName = "Left Mouse Button";
    ActionElementMap unknown = ActionElementMap::Joystick(1, "Start");
    struct Case {
        const ActionElementMap* element;
        bool keyboard, mouse, gamepad;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {&cross, true, true, true, {"×"}},
        {&cross, true, true, false, {}},
        {&space, true, true, true, {"Space"}},
        {&space, false, true, true, {}},
        {&oddlyNamedKey, true, true, true, {"LMB", "Space"}},
        {&unknown, true, true, true, {}},
    };
    for (const Case& c : cases) {
        // The entry already there must survive, and the returned number counts only what was
        // added.
        std::vector<std::string> codes{"before"};
        const int appended = InputUtils::GetActionElementMapCodes(*c.element, codes, c.keyboard, c.mouse, c.gamepad);
        std::vector<std::string> expected{"before"};
        expected.insert(expected.end(), c.codes.begin(), c.codes.end());
        EXPECT_EQ(codes, expected) << c.element->elementIdentifierName;
        EXPECT_EQ(appended, static_cast<int>(c.codes.size()));
    }
}

TEST(InputUtilsTest, EachKindHasItsOwnTable) {
    // The first pair is spelled out so that the type of the whole list can be deduced from it.
    for (auto [name, code] : {std::pair{"Circle", "○"}, {"Square", "□"}, {"Triangle", "△"}, {"Cross", "×"}})
        EXPECT_EQ(InputUtils::GetActionElementGamepadCode(ActionElementMap::Joystick(0, name)), code);
    for (auto [name, code] :
         {std::pair{"Right Mouse Button", "RMB"}, {"Left Mouse Button", "LMB"}, {"Middle Mouse Button", "MMB"}}) {
        // Nothing but the name is set, and that is enough for the mouse lookup.
        ActionElementMap mouse;
        mouse.elementIdentifierName = name;
        EXPECT_EQ(InputUtils::GetActionElementMouseCode(mouse), code);
        // A name the gamepad table does not know gives an empty string.
        EXPECT_EQ(InputUtils::GetActionElementGamepadCode(mouse), "");
    }
    EXPECT_EQ(InputUtils::GetActionElementKeyboardCode(ActionElementMap::Key(0, KeyCode::LeftShift)), "LeftShift");
}

} // namespace
