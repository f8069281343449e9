/*
 * Polls the five UI actions once per frame and passes each press on to the layer stack, then
 * raises the matching event. The steps run in a fixed order within one OnUpdate, and nothing
 * happens until the input actions are ready and both a player and a layer stack exist.
 */
#include "ui/root/root_ui.h"

#include "engine/input/input_actions.h"
#include "ui/layers/layered_ui_controller.h"

namespace Veltra::UI {

namespace {
// An event that is not set is passed over, so the navigation works without it.
void Raise(const Engine::Weak<Engine::GameEvent<void>>& event, Engine::Object* source) {
    if (Engine::GameEvent<void>* raised = event.Get()) raised->Raise(source);
}
} // namespace

void RootUI::OnValidate() {
    if (Engine::GameObject* counter = fpsCounter.Get()) counter->SetActive(isActiveFPS);
}

void RootUI::OnUpdate() {
    if (!Engine::InputActions::IsReady()) return;
    const Engine::InputPlayer* player = _inputPlayer ? _inputPlayer : Engine::ActionPlayers::SystemPlayer();
    LayeredUIController* layers = LayeredController();
    if (!player || !layers) return;
    // Weak: a navigation may end the scene that holds this root UI.
    const Engine::Weak<RootUI> self = this;
    if (player->GetButtonDown(_horizontalAction)) {
        layers->MoveRight();
        Raise(_onMoveRight, this);
    } else if (player->GetNegativeButtonDown(_horizontalAction)) {
        layers->MoveLeft();
        Raise(_onMoveLeft, this);
    }
    // The step before may have ended this object or its layer stack, and `layers` is a plain
    // pointer taken at the top. Both weak references are therefore tested again before each
    // further action uses it.
    if (!self || !_layeredController) return;
    if (player->GetButtonDown(_verticalAction)) {
        layers->MoveUp();
        Raise(_onMoveUp, this);
    } else if (player->GetNegativeButtonDown(_verticalAction)) {
        layers->MoveDown();
        Raise(_onMoveDown, this);
    }
    if (!self || !_layeredController) return;
    if (player->GetButtonDown(_submitAction)) {
        layers->Submit();
        Raise(_onSubmit, this);
    }
    if (!self || !_layeredController) return;
    if (player->GetButtonDown(_backAction)) {
        layers->Back();
        Raise(_onBack, this);
    }
    if (!self || !_layeredController) return;
    if (player->GetButtonDown(_cancelAction)) {
        layers->Cancel();
        Raise(_onCancel, this);
    }
}

} // namespace Veltra::UI
