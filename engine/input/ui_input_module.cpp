/*
 * Answers the UI's pointer and navigation questions straight from Input and the action layer,
 * keeping no state of its own between calls. Each pointer query picks its source anew: touch 0
 * while there is any touch, otherwise the mouse with button 0.
 */
#include "engine/input/ui_input_module.h"

#include "engine/input/input.h"
#include "engine/input/input_actions.h"

namespace Engine {

namespace {
bool HasTouch() { return Input::TouchCount() > 0; }
} // namespace

int UIInputModule::PointerId() const { return HasTouch() ? Input::GetTouch(0).fingerId : -1; }

Vector2 UIInputModule::PointerPosition() const {
    return HasTouch() ? Input::GetTouch(0).position : Input::MousePosition().Xy();
}

bool UIInputModule::PointerPressed() const {
    if (!HasTouch()) return Input::GetMouseButton(0);
    // A touch can still be listed in the frame it ends, so its presence alone does not mean
    // pressed.
    const TouchPhase phase = Input::GetTouch(0).phase;
    return phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
}

bool UIInputModule::PointerDown() const {
    return HasTouch() ? Input::GetTouch(0).phase == TouchPhase::Began : Input::GetMouseButtonDown(0);
}

bool UIInputModule::PointerUp() const {
    if (!HasTouch()) return Input::GetMouseButtonUp(0);
    const TouchPhase phase = Input::GetTouch(0).phase;
    // A canceled touch counts as a release too, so a press is not left open.
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

Vector2 UIInputModule::ScrollDelta() const { return Input::MouseScrollDelta(); }

InputPlayer* UIInputModule::Player() const {
    if (!InputActions::IsReady()) return nullptr;
    // An index outside the player list falls through to the system player instead of failing.
    if (playerIndex >= 0 && playerIndex < ActionPlayers::Count()) return ActionPlayers::GetPlayer(playerIndex);
    return ActionPlayers::SystemPlayer();
}

bool UIInputModule::SubmitDown() const {
    const InputPlayer* player = Player();
    return player && player->GetButtonDown(submitAction);
}

bool UIInputModule::CancelDown() const {
    const InputPlayer* player = Player();
    return player && player->GetButtonDown(cancelAction);
}

Vector2 UIInputModule::NavigateDown() const {
    const InputPlayer* player = Player();
    if (!player) return Vector2::Zero();
    auto direction = [player](const std::string& name) {
        const int id = InputActions::GetActionId(name);
        // Positive is tested first, so both directions pressed in the same frame give 1. A press
        // of only the horizontal action's negative side yields {-1, 0}.
        if (player->GetButtonDown(id)) return 1.0f;
        if (player->GetNegativeButtonDown(id)) return -1.0f;
        return 0.0f;
    };
    return {direction(horizontalAction), direction(verticalAction)};
}

} // namespace Engine
