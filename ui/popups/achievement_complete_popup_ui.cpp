#include "ui/popups/achievement_complete_popup_ui.h"

#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/popup_template_ui.h"

namespace Veltra::UI {

void AchievementCompletePopupUI::OnDefaultButtonClicked() {
    PopupUI::OnDefaultButtonClicked();
    // Closed first, so that the reward popup replaces it rather than covering it.
    if (LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
    if (PopupTemplateUI::Exists()) PopupTemplateUI::Instance()->ShowPopup(PopupTemplateUI::TemplateType::AchievementReward);
}

} // namespace Veltra::UI
