/*
 * Registers the UI's five actions with the input system, then maps keys to them on the system
 * player. The action ids are the RootUI constants, and the ids AddAction returns are what the key
 * map refers to, so registration has to come before the map.
 */
#include "content/ui_input.h"

#include "engine/core/log.h"
#include "engine/input/input_actions.h"
#include "ui/root/root_ui.h"

namespace Farmyard::Content {

using namespace Engine;
using Veltra::UI::RootUI;

void UIInputMap::OnCreate() {
    InputPlayer* player = ActionPlayers::SystemPlayer();
    // Without a system player nothing is registered, and this method does not try again.
    if (!player) {
        Debug::LogError("[UIInputMap] the input actions are not ready; the UI cannot be navigated by keys");
        return;
    }
    const int horizontal = InputActions::AddAction(RootUI::kHorizontalAction, "Horizontal", InputActionType::Axis);
    const int vertical = InputActions::AddAction(RootUI::kVerticalAction, "Vertical", InputActionType::Axis);
    const int submit = InputActions::AddAction(RootUI::kSubmitAction, "Submit");
    const int back = InputActions::AddAction(RootUI::kBackAction, "Back");
    const int cancel = InputActions::AddAction(RootUI::kCancelAction, "Cancel");
    // A second input object (never made while the layer is up) would find the map there already.
    for (const ControllerMap& map : player->Maps())
        if (map.categoryName == kCategory) return;
    // An axis takes two keys: right and up use the default contribution, left and down the
    // negative one. Escape is bound to both Back and Cancel, so one press feeds both actions.
    player->AddMap(kCategory, {
                                  ActionElementMap::Key(horizontal, KeyCode::RightArrow),
                                  ActionElementMap::Key(horizontal, KeyCode::LeftArrow, AxisContribution::Negative),
                                  ActionElementMap::Key(vertical, KeyCode::UpArrow),
                                  ActionElementMap::Key(vertical, KeyCode::DownArrow, AxisContribution::Negative),
                                  ActionElementMap::Key(submit, KeyCode::Return),
                                  ActionElementMap::Key(back, KeyCode::Escape),
                                  ActionElementMap::Key(cancel, KeyCode::Escape),
                              });
}

} // namespace Farmyard::Content
