/*
 * Requests the chosen popup from the scene's PopupTemplateUI and hands it to InitializePopup, the
 * hook for subclasses. The popup has already been activated when the hook runs, so the hook can
 * overwrite what activation reset.
 */
#include "ui/popups/show_popup.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "ui/popups/popup_ui.h"

namespace Veltra::UI {

void ShowPopup::Show() {
    PopupTemplateUI* popups = PopupTemplateUI::Exists() ? PopupTemplateUI::Instance() : nullptr;
    PopupUI* popup = popups ? popups->ShowPopup(popupType) : nullptr;
    if (!popup) {
        Engine::Debug::LogError(
            Engine::format("[ShowPopup] failed to create popup of type {0}", static_cast<int>(popupType)));
        return;
    }
    InitializePopup(popup);
}

void ShowPopup::InitializePopup(PopupUI* /*popup*/) {}

} // namespace Veltra::UI
