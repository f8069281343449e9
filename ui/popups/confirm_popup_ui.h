#pragma once

#include "ui/popups/popup_ui.h"

namespace Veltra::UI {

// A yes-or-no question: its confirm button answers yes, raises `_onConfirm` and closes; closing
// any other way answers no.
class ConfirmPopupUI : public PopupUI {
public:
    // Set in the editor; raised by the confirm button before the popup leaves the stack.
    Engine::Weak<Engine::GameEvent<void>> _onConfirm;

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
