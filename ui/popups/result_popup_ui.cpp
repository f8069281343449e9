/*
 * Sets the two pictures to opposite states, so a reused popup drops its earlier outcome.
 */
#include "ui/popups/result_popup_ui.h"

namespace Veltra::UI {

void ResultPopupUI::SetResult(bool success) {
    if (Engine::GameObject* image = SuccessImage.Get()) image->SetActive(success);
    if (Engine::GameObject* image = FailureImage.Get()) image->SetActive(!success);
}

} // namespace Veltra::UI
