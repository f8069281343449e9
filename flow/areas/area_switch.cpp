/*
 * Holds the steps for leaving an area: check that no load is running, save if wanted, then hand a
 * loading command to the bootstrap scene.
 */
#include "flow/areas/area_switch.h"

#include "engine/async/scene_loading.h"
#include "engine/core/log.h"
#include "flow/loading/area_loading_command.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/save_game.h"
#include "flow/startup/bootstrap.h"

namespace Veltra::internal {

bool LoadInProgress() {
    // Asked first, so that Instance is not called when there is no controller.
    if (!Loading::LoadingController::Exists()) return false;
    const Loading::LoadingController* controller = Loading::LoadingController::Instance();
    return controller && controller->IsLoading();
}

Engine::Routine SaveBeforeLeaving(Engine::Weak<Engine::Component> owner, std::string prefix) {
    // An owner that has already gone gives a null SaveGame too, and is logged with an empty name.
    SaveGame* saveGame = owner ? owner->GetComponent<SaveGame>() : nullptr;
    if (!saveGame) {
        Engine::Debug::LogError(prefix + " " + (owner ? owner->GetGameObject()->GetName() : std::string()) +
                                " requires a SaveGame component when saveBeforeLoading=true");
        co_return;
    }
    // A rejected save does not stop the switch.
    Engine::Promise<void> saved = saveGame->Save();
    co_await saved;
}

Engine::AsyncOperation HandOver(std::shared_ptr<Loading::BaseAreaLoadingCommand> command) {
    // Stored before the load starts, so the command is in place whenever the scene comes to read
    // it.
    Bootstrap::loadingCommand() = std::move(command);
    return Engine::AsyncScenes::LoadAsync("BootstrapScene", Engine::LoadSceneMode::Single);
}

} // namespace Veltra::internal
