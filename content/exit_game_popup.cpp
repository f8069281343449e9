/*
 * Asks before leaving: the popup records whether its default button was tapped, and the button's
 * routine waits for it to close before loading.
 */
#include "content/exit_game_popup.h"

#include "flow/areas/load_area.h"
#include "ui/layers/layered_ui_controller.h"

namespace Farmyard::Content {

using namespace Veltra::UI;

void ExitGamePopupUI::Activate(LayeredUIController* controller) {
    // Cleared at each opening, so an earlier yes cannot count again.
    _result = false;
    PopupUI::Activate(controller);
}

void ExitGamePopupUI::OnDefaultButtonClicked() {
    // Set before the layer closes, since closing ends the routine's wait.
    _result = true;
    if (LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
}

void ExitGameButton::InitializePopup(PopupUI* popup) {
    // A second tap while the question is up asks nothing new.
    if (_asking.IsRunning()) return;
    _asking = Engine::StartRoutine(this, AwaitAnswer(this, popup));
}

Engine::Routine ExitGameButton::AwaitAnswer(Engine::Weak<ExitGameButton> self, Engine::Weak<PopupUI> popup) {
    auto answered = PopupUI::WhileShown(popup);
    co_await answered;
    const auto* question = dynamic_cast<const ExitGamePopupUI*>(popup.Get());
    // Either object may be gone after the wait.
    if (!question || !question->Result() || !self) co_return;
    if (Veltra::LoadArea* leave = self->leave.Get()) leave->Load();
}

} // namespace Farmyard::Content
