#pragma once

#include "engine/core/component.h"
#include "ui/popups/popup_template_ui.h"

namespace Veltra::UI {

class PopupUI;

// Shows a popup of a type chosen in the editor, from a button or another binding.
class ShowPopup : public Engine::Component {
public:
    // Set in the editor.
    PopupTemplateUI::TemplateType popupType = PopupTemplateUI::TemplateType::NotImplemented;

    // Logs an error when no popup could be shown.
    void Show();

protected:
    // Fills the shown popup; nothing in the base.
    virtual void InitializePopup(PopupUI* popup);
};

} // namespace Veltra::UI
