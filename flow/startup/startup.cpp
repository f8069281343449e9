/*
 * Puts a loading command for the default scene, flagged to load the save slot from persistent
 * data, into Bootstrap before requesting BootstrapScene.
 */
#include "flow/startup/startup.h"

#include "engine/async/scene_loading.h"
#include "flow/loading/area_loading_command.h"
#include "flow/startup/bootstrap.h"

namespace Veltra {

void Startup::OnCreate() {
    auto command = std::make_shared<Loading::BaseAreaLoadingCommand>(defaultScene);
    command->loadSaveSlotFromPersistentData = true;
    Bootstrap::loadingCommand() = command;
    Engine::AsyncScenes::LoadAsync("BootstrapScene", Engine::LoadSceneMode::Single);
}

} // namespace Veltra
