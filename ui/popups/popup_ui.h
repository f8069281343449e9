#pragma once

// The base of every popup: a layer made on demand from a template, with a main label, an
// optional close button and a default-button hook. A caller that needs an answer waits while
// the popup is shown, then reads its class's result:
//
//     Engine::Weak<PopupUI> popup = popups->ShowPopup(PopupTemplateUI::TemplateType::DeleteConfirm);
//     auto answered = PopupUI::WhileShown(popup);   // named first: no temporaries in co_await
//     co_await answered;
//     const auto* question = dynamic_cast<const DeleteConfirmUI*>(popup.Get());
//     if (question && question->Result()) ...

#include "engine/assets/game_event.h"
#include "engine/async/routine.h"
#include "engine/core/callback_list.h"
#include "ui/layers/layered_ui.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Veltra::UI {

class PopupUI : public LayeredUI {
public:
    // Set in the editor.
    Engine::Weak<Engine::Text> _mainLabel;
    // Optional: closes the popup.
    Engine::Weak<Engine::Button> _closeButton;
    // Optional: raised after the close button closed the popup.
    Engine::Weak<Engine::GameEvent<void>> _onClosed;

    Engine::Text* MainLabel() const { return _mainLabel.Get(); }
    Engine::Button* CloseButton() const { return _closeButton.Get(); }
    bool HasCloseButton() const { return static_cast<bool>(_closeButton); }
    Engine::GameEvent<void>* OnClosed() const { return _onClosed.Get(); }

    // Listens to the close button while active.
    void Activate(LayeredUIController* controller) override;
    void Deactivate() override;
    // Bound in each template to its default (confirm) button.
    virtual void OnDefaultButtonClicked() {}
    // The parent controller takes the popup off the stack, then the closed event is raised;
    // nothing for a popup that has no parent.
    void OnCloseClicked();

    // Shown: active and enabled, activated by a controller and still stacked there. A popup
    // that stays visible after deactivation is not shown, so no wait on it can hang.
    static bool IsShown(const LayeredUI* popup);
    // Waits (one check a frame) while the popup is shown; ends at once for none.
    static Engine::internal::ConditionWait WhileShown(Engine::Weak<LayeredUI> popup);

private:
    Engine::CallbackList<>::Token _onCloseAction = 0;
    Engine::Weak<Engine::Button> _listenedButton;
};

} // namespace Veltra::UI
