#pragma once

#include "engine/async/routine.h"
#include "ui/popups/popup_ui.h"
#include "ui/popups/show_popup.h"

namespace Veltra {
class LoadArea;
}

namespace Farmyard::Content {

// The "back to the menu?" question: a plain popup (its id is the shared "") whose yes button
// answers true; any other way of closing it answers no.
class ExitGamePopupUI : public Veltra::UI::PopupUI {
public:
    bool Result() const { return _result; }

    void Activate(Veltra::UI::LayeredUIController* controller) override;
    void OnDefaultButtonClicked() override;

private:
    bool _result = false;
};

// The HUD's home button: asks the question and, on yes, leaves through the area's LoadArea.
class ExitGameButton : public Veltra::UI::ShowPopup {
public:
    Engine::Weak<Veltra::LoadArea> leave;

    ExitGameButton() { popupType = Veltra::UI::PopupTemplateUI::TemplateType::ExitGame; }

protected:
    void InitializePopup(Veltra::UI::PopupUI* popup) override;

private:
    static Engine::Routine AwaitAnswer(Engine::Weak<ExitGameButton> self, Engine::Weak<Veltra::UI::PopupUI> popup);

    Engine::RoutineHandle _asking;
};

} // namespace Farmyard::Content
