/*
 * Runs a load as one routine: an optional blank scene, an optional unload of unused assets, the
 * command's own load, then a wait for any outside blocker. The current command is set at once and
 * the loading flag a frame later. Both are cleared before the finished handlers run, so a handler
 * can start the next load.
 */
#include "flow/loading/loading_controller.h"

#include "core/timing/ovistat.h"
#include "engine/assets/resources.h"
#include "engine/async/scene_loading.h"
#include "engine/core/log.h"
#include "flow/save/save_manager.h"

namespace Veltra::Loading {

using Quillfen::Ovistat;

void LoadingController::Load(std::shared_ptr<LoadingCommand> cmd) {
    // The flag is set a frame later, so a second call in the same frame must be caught here too.
    if (_isLoading || _currentCommand) {
        Engine::Debug::LogError("[LoadingController] Already loading!");
        return;
    }
    if (!cmd) {
        Engine::Debug::LogError("[LoadingController] no command to load");
        return;
    }
    _currentCommand = cmd;
    Engine::StartRoutine(this, LoadRoutine(this, std::move(cmd)));
}

Engine::Routine LoadingController::LoadRoutine(Engine::Weak<LoadingController> self,
                                               std::shared_ptr<LoadingCommand> cmd) {
    co_await Engine::NextFrame();
    // The controller may be destroyed during the wait; the routine holds it weakly but shares
    // ownership of the command.
    if (!self) co_return;
    auto wrapper = Ovistat::OpenNewTimerContext("LoadingController_LoadWrapper");
    self->_isLoading = true;
    cmd->LoadProcessBegin();

    if (SaveManager* saveManager = SaveManager::Instance()) saveManager->CheckInitialCharacters();

    if (!self->_blankScene.empty()) {
        auto blank = Ovistat::OpenNewTimerContext("LoadingController_LoadBlankScene");
        Engine::AsyncOperation loadBlank = Engine::AsyncScenes::LoadAsync(self->_blankScene);
        co_await loadBlank;
        Ovistat::CloseTimerContext(blank);
    }

    if (cmd->ClearResourceBeforeLoad()) {
        auto collect = Ovistat::OpenNewTimerContext("LoadingController_ManualGarbageCollection");
        Engine::Debug::Log(
            "[LoadingController] ClearResourceBeforeLoad flag on, clearing unused assets and collecting garbage.");
        co_await Engine::Resources::UnloadUnusedAssets();
        Ovistat::CloseTimerContext(collect);
    }

    if (!self) co_return;
    Engine::Promise<void> load = cmd->Load(self.Get());
    load.Catch([](const std::string& error) { Engine::Debug::LogError(error); });
    co_await load;

    // The wait also ends when the controller goes, so it cannot hang on a blocker that nobody can
    // clear any more.
    auto unblocked = Engine::WaitWhile([self] { return self && self->additionalSceneLoadingBlocker; });
    co_await unblocked;
    if (!self) co_return;

    // Handlers added after this point wait for the next command that carries them.
    Engine::CallbackList<Engine::Object*, void*> finished = cmd->LoadFinishedCallback;
    // Called while IsLoading() is still true and the command is still current, unlike the finished
    // handlers below.
    cmd->LoadProcessEnd();
    self->_isLoading = false;
    // The routine's own pointer keeps the command alive until it returns.
    self->_currentCommand.reset();
    Ovistat::CloseTimerContext(wrapper);
    finished.Invoke(self.Get(), nullptr);
}

} // namespace Veltra::Loading
