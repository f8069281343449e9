/*
 * Loads a list of scenes next to the open ones from a routine that first waits for the end of the
 * frame, then unloads what is not listed, starts the loads and polls their progress once a frame.
 * When nothing is left to wait for, it raises the shared callback and then the loader's own. The
 * routines hold the loader weakly and test it again after they resume, because it can be destroyed
 * while they are suspended. The recorded operations link the steps: loading adds them, measuring
 * reads them and manual activation releases them.
 */
#include "tools/scenes/multi_scene_loader.h"

#include "engine/async/routine.h"
#include "engine/async/scene_loading.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"

#include <algorithm>
#include <filesystem>

namespace Veltra::SceneManagement {

namespace {

// What would be the class's statics lives for one engine run.
struct MultiSceneLoaderState {
    Engine::CallbackList<std::string> onScenesLoaded;
    bool blockMultiSceneLoader = false;
};

MultiSceneLoaderState& State() { return Engine::Runtime::RunState<MultiSceneLoaderState>(); }

// The folder is dropped, so two paths with the same file name in different folders mean the same
// scene here.
std::string SceneNameOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// A held-back load's progress is 0.9 worked out in floats, which may land a hair below it.
bool ReachedHeldBackLoad(float progress) {
    return progress >= MultiSceneLoader::NO_ACTIVATION_FULL_LOAD ||
           Engine::Mathf::Approximately(progress, MultiSceneLoader::NO_ACTIVATION_FULL_LOAD);
}

} // namespace

struct MultiSceneLoading {
    static Engine::Routine Run(Engine::Weak<MultiSceneLoader> self);
    static void UnloadUnlisted(MultiSceneLoader& loader);
    static Engine::Routine LoadListed(Engine::Weak<MultiSceneLoader> self);
    // One measure of the recorded loads; true while any is still loading.
    static bool MeasureProgress(MultiSceneLoader& loader);
};

Engine::CallbackList<std::string>& MultiSceneLoader::onScenesLoaded() { return State().onScenesLoaded; }
bool MultiSceneLoader::blockMultiSceneLoader() { return State().blockMultiSceneLoader; }
void MultiSceneLoader::SetBlockMultiSceneLoader(bool block) { State().blockMultiSceneLoader = block; }

void MultiSceneLoader::OnCreate() {
    // Disabling the component is what keeps OnStart from launching the routine. The block flag is
    // read just this once, so changing it later does not affect a loader that already exists.
    if (!shouldAutoLoad || blockMultiSceneLoader()) SetEnabled(false);
}

void MultiSceneLoader::OnStart() { Engine::StartRoutine(this, MultiSceneLoading::Run(this)); }

void MultiSceneLoader::LoadManually() {
    // Only shouldAutoLoad is tested, so an automatic loader held back by the block flag is not
    // started from here either.
    if (shouldAutoLoad) return;
    Engine::StartRoutine(this, MultiSceneLoading::Run(this));
}

void MultiSceneLoader::ActivateLoadedScenes() {
    // Reaches the operations recorded so far; a manual-activation load started afterwards is held
    // back again.
    for (auto& operation : asyncOps) operation.SetAllowSceneActivation(true);
}

Engine::Routine MultiSceneLoading::Run(Engine::Weak<MultiSceneLoader> self) {
    co_await Engine::WaitEndOfFrame();
    if (!self) co_return;
    UnloadUnlisted(*self);
    Engine::RoutineHandle loading = Engine::StartRoutine(self.Get(), LoadListed(self));
    // In the sequential mode this wait spans the loads themselves; in the other modes the listed
    // loads are merely started, and the polling below waits for the recorded ones.
    co_await loading;
    if (!self) co_return;
    self->_loadingProgress = 0;
    while (self && MeasureProgress(*self)) co_await Engine::NextFrame();
    if (!self) co_return;
    // With no recorded operation the measuring returns before it writes a progress, so an
    // immediate load would otherwise stay at 0.
    self->_loadingProgress = 1;
    // In manual-activation mode this is raised while the scenes may still be held back, so a
    // listener can call ActivateLoadedScenes in response. A listener may also destroy the loader,
    // hence the test before the second callback.
    MultiSceneLoader::onScenesLoaded().Invoke(self->GetGameObject()->GetScene().Name());
    if (self) self->_loadingFinished.Invoke(self.Get());
}

void MultiSceneLoading::UnloadUnlisted(MultiSceneLoader& loader) {
    const Engine::Scene active = Engine::Scenes::GetActive();
    const Engine::Scene own = loader.GetGameObject()->GetScene();
    // Scenes are gathered first and unloaded after the loop, so that unloading cannot disturb the
    // count and indices being walked.
    std::vector<Engine::Scene> unlisted;
    for (int i = 0; i < Engine::Scenes::Count(); ++i) {
        const Engine::Scene scene = Engine::Scenes::GetAt(i);
        if (scene == active) {
            Engine::Debug::Log("Scene: " + scene.Name() + " is the active scene. Continue");
            continue;
        }
        const bool listed = std::any_of(loader.SceneList.begin(), loader.SceneList.end(),
                                        [&](const std::string& path) { return SceneNameOf(path) == scene.Name(); });
        // The loader's own scene is spared even when it is not listed, since unloading it would
        // take the loader and its routine with it.
        if (!listed && scene.IsLoaded() && !(scene == own)) unlisted.push_back(scene);
    }
    for (const Engine::Scene& scene : unlisted) Engine::AsyncScenes::UnloadAsync(scene.Name());
}

Engine::Routine MultiSceneLoading::LoadListed(Engine::Weak<MultiSceneLoader> self) {
    // A copy, because the loop can be suspended between paths, and by then the loader may be gone
    // or its list changed.
    const std::vector<std::string> paths = self->SceneList;
    for (const std::string& path : paths) {
        if (!self) co_return;
        const std::string name = SceneNameOf(path);
        if (Engine::Scenes::GetByName(name).IsLoaded()) {
            Engine::Debug::Log("Scene: " + path + " is loaded. Moving on");
            continue;
        }
        Engine::Debug::Log("Loading scene: " + path);
        const MultiSceneLoader::LoadMode mode = self->loadMode;
        if (mode == MultiSceneLoader::LoadMode::Immediate) {
            Engine::Scenes::Load(name, Engine::LoadSceneMode::Additive);
            continue;
        }
        Engine::AsyncOperation operation = Engine::AsyncScenes::LoadAsync(name, Engine::LoadSceneMode::Additive);
        // Set before the operation is recorded. Such a load stops short of completion until it is
        // released, which is why this mode does not await it here.
        if (mode == MultiSceneLoader::LoadMode::AsyncManualActivation) operation.SetAllowSceneActivation(false);
        self->asyncOps.push_back(operation);
        if (mode == MultiSceneLoader::LoadMode::AsyncSequential) co_await operation;
    }
}

bool MultiSceneLoading::MeasureProgress(MultiSceneLoader& loader) {
    if (loader.asyncOps.empty()) return false;
    const bool heldBack = loader.loadMode == MultiSceneLoader::LoadMode::AsyncManualActivation;
    // Held-back loads are weighed by 0.9 so that they can reach full progress: two at 0.9 and 0.45
    // give 1.35 / 1.8 = 0.75. Once released they can pass 0.9 each, and the cap at 1 below absorbs
    // that.
    const float weight = heldBack ? MultiSceneLoader::NO_ACTIVATION_FULL_LOAD : 1.0f;
    float sum = 0;
    float total = 0;
    bool loading = false;
    for (const auto& operation : loader.asyncOps) {
        sum += operation.Progress();
        total += weight;
        if (!operation.IsDone() && (!heldBack || !ReachedHeldBackLoad(operation.Progress()))) loading = true;
    }
    loader._loadingProgress = std::min(1.0f, sum / (total == 0 ? 1.0f : total));
    return loading;
}

} // namespace Veltra::SceneManagement
