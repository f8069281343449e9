/*
 * Sends the game back to the last recorded area, or to a fallback scene, by handing a loading
 * command to the hub scene. Load turns away overlapping requests and starts one of two routines:
 * SaveFirstRoutine, which saves and then runs LoadBoostrap, or LoadBoostrap directly. The scene is
 * chosen in LoadBoostrap, so after any save has ended.
 */
#include "flow/areas/load_last_area.h"

#include "engine/core/log.h"
#include "flow/areas/area_switch.h"
#include "flow/areas/base_area.h"
#include "flow/loading/area_loading_command.h"
#include "flow/loading/loading_ui.h"

#include <algorithm>

namespace Veltra {

using Loading::LoadingUI;

void LoadLastArea::Load() {
    if (_currentlyLoading || internal::LoadInProgress()) return;
    // Marked from the start on both ways, so that a second request meanwhile is ignored; a
    // start the engine refuses (an inactive object) leaves it free for the next request.
    _currentlyLoading = true;
    // An empty handle means that no routine started. After a successful start nothing here clears
    // the flag, so this component takes no second request.
    if (Engine::StartRoutine(this, saveBeforeLoading ? SaveFirstRoutine(this) : LoadBoostrap(this)) ==
        Engine::RoutineHandle())
        _currentlyLoading = false;
}

Engine::Routine LoadLastArea::SaveFirstRoutine(Engine::Weak<LoadLastArea> self) {
    // Shown before the save starts, so that it covers the save as well; a screen already visible
    // is left alone.
    if (self->showLoadingScreen && !LoadingUI::Instance()->IsVisible()) LoadingUI::Instance()->Show();
    Engine::RoutineHandle saving = Engine::StartRoutine(self.Get(), internal::SaveBeforeLeaving(self, "[LoadLastArea]"));
    co_await saving;
    Engine::RoutineHandle leaving = Engine::StartRoutine(self.Get(), LoadBoostrap(self));
    co_await leaving;
}

Engine::AssetReference LoadLastArea::ChooseScene() const {
    const Engine::AssetReference last = BaseArea::LastAreaScene();
    // Compared by runtime key alone. With A and B listed, a last area C leads to the fallback;
    // with an empty list any_of gives false, hence the separate empty test below, which lets C
    // through.
    const bool valid = std::any_of(validLastScenes.begin(), validLastScenes.end(), [&last](const Engine::AssetReference& scene) {
        return scene.runtimeKey == last.runtimeKey;
    });
    if (last.RuntimeKeyIsValid() && (validLastScenes.empty() || valid)) return last;
    Engine::Debug::LogWarning(
        "[LoadLastArea] trying to load last area; BaseArea.LastAreaScene is or not in the valid candidate list");
    return fallbackScene;
}

Engine::Routine LoadLastArea::LoadBoostrap(Engine::Weak<LoadLastArea> self) {
    auto command = std::make_shared<Loading::BaseAreaLoadingCommand>(self->ChooseScene());
    command->loadSaveSlotFromPersistentData = self->loadSaveFromPersistentData;
    command->showLoadingScreen = self->showLoadingScreen;
    Engine::AsyncOperation loading = internal::HandOver(std::move(command));
    co_await loading;
}

} // namespace Veltra
