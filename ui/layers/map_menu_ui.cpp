/*
 * Readies the map's buttons when the layer starts: first their touch areas, then whether the play
 * areas can be entered, using the main menu's reader for the saved flag. A downloads tap runs a
 * coroutine that waits for the parental gate and then hands a loading command for the parent area
 * to the area switch.
 */
#include "ui/layers/map_menu_ui.h"

#include "actors/drag/hoistel_config.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "flow/areas/area_switch.h"
#include "flow/loading/area_loading_command.h"
#include "media/parental/parental_gate_popup_ui.h"
#include "ui/layers/main_menu_ui.h"

namespace Veltra::UI {

void MapMenuUI::OnStart() {
    Studio::Brackwell::Hoistel::Data::HoistelConfig::Init(dragConfig.Get());
    for (const Engine::Weak<Engine::Image>& image : ButtonsToMakeTransparentCutoff)
        if (image) image->SetAlphaHitTestMinimumThreshold(kAlphaHitThreshold);
    bool disabled = false;
    // Returning here skips just the play area buttons, which keep their state; the touch
    // thresholds above are set either way.
    if (!MainMenuUI::ReadPlayDisabled(playDisabledKey, disabled)) return;
    for (const Engine::Weak<Engine::Button>& button : playAreaButtons)
        if (button) button->SetInteractable(!disabled);
}

void MapMenuUI::OnDownloadsClicked() {
    if (_gate.IsRunning()) return;
    _gate = Engine::StartRoutine(this, GotoParentAreaAfterParentalGate(this));
}

void MapMenuUI::PauseAnimationsWhenLeaving() {
    for (const Engine::Weak<Engine::SkeletonGraphic>& skeleton : buttonSkeletons)
        if (skeleton) skeleton->timeScale = 0;
}

Engine::Routine MapMenuUI::GotoParentAreaAfterParentalGate(Engine::Weak<MapMenuUI> self) {
    auto passed = std::make_shared<bool>(false);
    Engine::RoutineHandle asking = Engine::StartRoutine(self.Get(), ParentalGatePopupUI::AskAndWait(passed));
    co_await asking;
    // A switch already under way is not raced by a second one.
    if (!*passed || !self || internal::LoadInProgress()) co_return;
    // The command is filled in completely before HandOver, because the pointer is moved away
    // there.
    auto command = std::make_shared<Loading::BaseAreaLoadingCommand>(self->parentAreaScene);
    command->loadSaveSlotFromPersistentData = false;
    command->showLoadingScreen = true;
    internal::HandOver(std::move(command));
}

} // namespace Veltra::UI
