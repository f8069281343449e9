#pragma once

#include "ui/popups/popup_ui.h"

namespace Veltra::UI {

// Asks whether to delete a character or a recording.
class DeleteConfirmUI : public PopupUI {
public:
    static constexpr const char* ID = "delete_confirm_popup";

    // Set in the editor; raised by the confirm button before the popup leaves the stack.
    Engine::Weak<Engine::GameEvent<void>> _onConfirm;

    std::string LayerID() const override { return ID; }
    // False from each activation until the confirm button; kept after the popup closes.
    bool Result() const { return _result; }
    Engine::GameEvent<void>* OnConfirm() const { return _onConfirm.Get(); }

    void Activate(LayeredUIController* controller) override;
    // The confirm button: answers yes and closes.
    void OnDefaultButtonClicked() override;

private:
    bool _result = false;
};

} // namespace Veltra::UI
