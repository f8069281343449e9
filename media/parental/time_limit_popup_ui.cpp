#include "media/parental/time_limit_popup_ui.h"

#include "flow/areas/area_switch.h"
#include "flow/loading/area_loading_command.h"
#include "ui/layers/layered_ui_controller.h"

#include <memory>

namespace Veltra {

void TimeLimitPopupUI::OnReturnToMainMenuClicked() {
    if (UI::LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
    // A switch already under way is not raced by a second one.
    if (internal::LoadInProgress()) return;
    auto command = std::make_shared<Loading::BaseAreaLoadingCommand>(mainMenuScene);
    command->loadSaveSlotFromPersistentData = false;
    command->showLoadingScreen = true;
    internal::HandOver(std::move(command));
}

} // namespace Veltra
