/*
 * Brings the open scenes in line with a setup, either through static calls or through an operation
 * object that can be waited on and held before activation. Both ways load additively and, in
 * Single mode, unload scenes the setup does not name. The active scene is set only once it is
 * loaded, so when it is not yet, a SceneLoaded handler waits for it: the static calls share one
 * per engine run, while each operation has its own and drops it when destroyed. The static calls
 * can also put in a placeholder scene before an unload, which the next scene load removes.
 */
#include "tools/scenes/scene_management.h"

#include "engine/async/scene_loading.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/math/mathf.h"

#include <string>

namespace Veltra::SceneManagement {

namespace {

using Engine::LoadSceneMode;
using Engine::Scene;
using Engine::Scenes;
using Token = Engine::CallbackList<Scene, LoadSceneMode>::Token;

// What would be the class's statics lives for one engine run.
struct SceneManagementState {
    // The one path OnSceneLoaded waits for. A later LoadSceneSetup overwrites it, so after
    // requests for A and then B only the arrival of B sets the active scene.
    std::string pendingActiveScene;
    // Zero means that no handler is registered; the same holds for the placeholder's token.
    Token pendingActiveToken = 0;
    Token placeholderToken = 0;
};

SceneManagementState& State() { return Engine::Runtime::RunState<SceneManagementState>(); }

// Collects report lines and logs them as one message.
class Report {
public:
    void Add(std::string line) {
        if (!_text.empty()) _text += '\n';
        _text += line;
    }
    void Write() const { Engine::Debug::Log(_text); }

private:
    std::string _text;
};

// Open or asked for: a load already requested counts, so it is not requested twice.
bool IsOpenOrLoading(const std::string& path) {
    // Setup paths are looked up as scene names, here and in the comparisons below, so the two must
    // be spelled alike.
    return Scenes::GetByName(path).IsValid() || Engine::AsyncScenes::IsLoading(path);
}

const char* ModeName(LoadSceneMode mode) { return mode == LoadSceneMode::Single ? "Single" : "Additive"; }

} // namespace

std::string SceneManagement::PendingActiveScene() {
    auto* state = Engine::Runtime::TryRunState<SceneManagementState>();
    return state ? state->pendingActiveScene : std::string();
}

void SceneManagement::LoadSceneSetup(const RuntimeSceneSetup& setup, LoadSceneMode mode, bool reloadOpenScenes) {
    // Checked first because the scene calls and State below work on the current engine run.
    if (!Engine::Runtime::TryCurrent()) {
        Engine::Debug::LogError("[SceneManagement] no engine runtime exists to load a scene setup");
        return;
    }
    Report report;
    report.Add("LoadSceneSetup Report");
    if (mode == LoadSceneMode::Single) {
        report.Add("Generating collection of scenes to unload");
        for (int i = 0; i < Scenes::Count(); ++i) {
            const std::string path = Scenes::GetAt(i).Name();
            if (reloadOpenScenes || !setup.Contains(path)) report.Add("- Queueing to unload: " + path);
        }
        report.Add("Beginning unload process");
        // Runs from the last index down, so a scene that leaves the list does not shift those
        // still to be visited.
        for (int i = Scenes::Count() - 1; i >= 0; --i) {
            const Scene scene = Scenes::GetAt(i);
            const std::string path = scene.Name();
            // An existing placeholder is left to RemovePlaceholderScene.
            if (path == PLACEHOLDER_SCENE_NAME || setup.Contains(path)) continue;
            if (Scenes::Count() == 1) {
                report.Add("! Generating a placeholder scene");
                GeneratePlaceholderScene();
            }
            report.Add("- Unloading scene: " + path);
            Engine::AsyncScenes::UnloadAsync(scene);
        }
    }
    report.Add("Beginning load process");
    for (const std::string& path : setup) {
        if (!IsOpenOrLoading(path)) {
            report.Add("Loading scene " + path);
            // Additive whatever `mode` is: the Single case was dealt with by the unloads above,
            // and a Single load here would close the setup's other scenes.
            Scenes::Load(path, LoadSceneMode::Additive);
        }
        // Asked again after the load request: a path that is still neither open nor loading gets
        // no handler, as no arrival is to be expected.
        if (path.empty() || path != setup.activeScenePath || !IsOpenOrLoading(path)) continue;
        const Scene scene = Scenes::GetByName(path);
        if (scene.IsLoaded()) {
            report.Add("! Setting active scene: " + path);
            Scenes::SetActive(scene);
            continue;
        }
        auto& state = State();
        state.pendingActiveScene = setup.activeScenePath;
        // One handler serves all pending requests. Adding a second would overwrite the token and
        // leave the first with no way to remove it.
        if (state.pendingActiveToken == 0) state.pendingActiveToken = Scenes::SceneLoaded().Add(&OnSceneLoaded);
    }
    report.Add("Completed load scene process");
    report.Write();
}

void SceneManagement::OnSceneLoaded(Scene scene, LoadSceneMode) {
    auto& state = State();
    // Other scenes of the setup may arrive first; the handler stays registered until the awaited
    // one does.
    if (scene.Name() != state.pendingActiveScene) return;
    Scenes::SetActive(scene);
    Scenes::SceneLoaded().Remove(state.pendingActiveToken);
    state.pendingActiveToken = 0;
}

void SceneManagement::GeneratePlaceholderScene() {
    Engine::Debug::Log("Creating placeholder scene");
    Scenes::CreateScene(PLACEHOLDER_SCENE_NAME);
    auto& state = State();
    // Registered once even if several placeholders are asked for before the next load, so that the
    // single token is enough to remove it.
    if (state.placeholderToken == 0) state.placeholderToken = Scenes::SceneLoaded().Add(&RemovePlaceholderScene);
}

// Runs for whichever scene loads next, not for a particular one, and then unregisters itself.
void SceneManagement::RemovePlaceholderScene(Scene scene, LoadSceneMode) {
    Engine::Debug::Log("Removing Placeholder Scene: " + scene.Name());
    if (Scenes::GetByName(PLACEHOLDER_SCENE_NAME).IsValid()) Engine::AsyncScenes::UnloadAsync(PLACEHOLDER_SCENE_NAME);
    auto& state = State();
    Scenes::SceneLoaded().Remove(state.placeholderToken);
    state.placeholderToken = 0;
}

// The loads start inside the constructor, before this returns. The caller should keep the result,
// since destroying it also removes the handler that sets the active scene.
std::shared_ptr<RuntimeSceneSetupAsyncOp> SceneManagement::LoadSceneSetupAsync(const RuntimeSceneSetup& setup,
                                                                               LoadSceneMode mode,
                                                                               bool allowSceneActivation) {
    return std::make_shared<RuntimeSceneSetupAsyncOpSimultaneous>(setup, mode, allowSceneActivation);
}

void SceneManagement::UnloadSceneSetup(const RuntimeSceneSetup& setup) {
    if (!Engine::Runtime::TryCurrent()) {
        Engine::Debug::LogError("[SceneManagement] no engine runtime exists to unload a scene setup");
        return;
    }
    Report report;
    report.Add("UnloadSceneSetup Report");
    // Counts what remains after the unloads requested so far, without relying on when an
    // asynchronous unload lowers Scenes::Count. With two open scenes, both in the setup, it goes
    // from 2 to 1, and the second unload gets the placeholder first.
    int open = Scenes::Count();
    for (int i = Scenes::Count() - 1; i >= 0; --i) {
        const Scene scene = Scenes::GetAt(i);
        const std::string path = scene.Name();
        if (!setup.Contains(path)) continue;
        if (open <= 1) {
            report.Add("! Generating placeholder scene");
            GeneratePlaceholderScene();
        }
        report.Add("- Unloading " + path);
        Engine::AsyncScenes::UnloadAsync(scene);
        --open;
    }
    report.Add("Completed UnloadSceneSetup");
    report.Write();
}

// ---- Asynchronous setup loads ----

// The active-scene handler, apart from the operation so that it never reaches a gone one.
struct RuntimeSceneSetupAsyncOp::Subscription {
    std::uint64_t runtimeId = 0;
    Token token = 0;

    // Can be called more than once, by the handler and by the destructor, because the token is
    // zeroed. A token from an earlier engine run is only forgotten, as it means nothing to the
    // current run's callback list.
    void End() {
        if (token != 0 && Engine::Runtime::CurrentId() == runtimeId) Scenes::SceneLoaded().Remove(token);
        token = 0;
    }
};

RuntimeSceneSetupAsyncOp::RuntimeSceneSetupAsyncOp(RuntimeSceneSetup setup, LoadSceneMode mode,
                                                   bool allowSceneActivation)
    : _setup(std::move(setup)), _mode(mode), _allowSceneActivation(allowSceneActivation) {
    const std::string& activePath = _setup.activeScenePath;
    if (activePath.empty() || !Engine::Runtime::TryCurrent()) return;
    const Scene active = Scenes::GetByName(activePath);
    // An active scene that is already loaded is set at once, even if the setup does not list it.
    // One that is not loaded must be listed, or no handler is added for it.
    if (active.IsLoaded()) {
        Scenes::SetActive(active);
        return;
    }
    if (!_setup.Contains(activePath)) return;
    auto subscription = std::make_shared<Subscription>();
    subscription->runtimeId = Engine::Runtime::CurrentId();
    std::weak_ptr<Subscription> weak = subscription;
    // Added before the derived constructor starts its loads, so an early arrival is not missed.
    // The capture copies the path string although `activePath` is a reference, so the handler
    // needs nothing from the operation. End comes last because it removes the handler that is
    // running.
    subscription->token = Scenes::SceneLoaded().Add([weak, activePath](Scene scene, LoadSceneMode) {
        if (scene.Name() != activePath) return;
        Scenes::SetActive(scene);
        if (auto held = weak.lock()) held->End();
    });
    _activeSceneSubscription = std::move(subscription);
}

RuntimeSceneSetupAsyncOp::~RuntimeSceneSetupAsyncOp() {
    if (_activeSceneSubscription) _activeSceneSubscription->End();
}

// True when each load has reached 0.9, with Approximately accepting a value a rounding error below
// it: loads at 0.9 and 1.0 pass, 0.9 and 0.5 do not. With no loads it is true.
bool RuntimeSceneSetupAsyncOp::IsPreLoaded() const {
    constexpr float kPreloaded = 0.9f;
    for (const auto& operation : _loadOperations) {
        const float progress = operation.Progress();
        if (!(progress >= kPreloaded || Engine::Mathf::Approximately(progress, kPreloaded))) return false;
    }
    return true;
}

// Looks at loads only; unloads still running do not hold it back. With no loads it is true.
bool RuntimeSceneSetupAsyncOp::IsDone() const {
    for (const auto& operation : _loadOperations)
        if (!operation.IsDone()) return false;
    return true;
}

void RuntimeSceneSetupAsyncOp::SetAllowSceneActivation(bool allow) {
    // Stored as well as passed on, because KeepWaiting chooses its condition by it.
    _allowSceneActivation = allow;
    for (auto& operation : _loadOperations) operation.SetAllowSceneActivation(allow);
}

Engine::internal::ConditionWait RuntimeSceneSetupAsyncOp::Wait() const {
    // The wait does not keep the operation alive and ends when it is destroyed. The operation must
    // be owned by a shared_ptr, as LoadSceneSetupAsync provides; otherwise the weak pointer is
    // empty and there is nothing to wait for.
    std::weak_ptr<const RuntimeSceneSetupAsyncOp> weak = weak_from_this();
    return Engine::WaitWhile([weak] {
        auto operation = weak.lock();
        return operation && operation->KeepWaiting();
    });
}

RuntimeSceneSetupAsyncOpSimultaneous::RuntimeSceneSetupAsyncOpSimultaneous(RuntimeSceneSetup setup,
                                                                           LoadSceneMode mode,
                                                                           bool allowSceneActivation)
    : RuntimeSceneSetupAsyncOp(std::move(setup), mode, allowSceneActivation) {
    if (!Engine::Runtime::TryCurrent()) {
        Engine::Debug::LogError("[RuntimeSceneSetupAsyncOpSimultaneous] no engine runtime exists to load a scene setup");
        return;
    }
    Report report;
    report.Add("LoadSceneSetupAsync Report");
    report.Add(Engine::format("Mode: {} Allow Activation: {}", ModeName(_mode), _allowSceneActivation));
    _operations.clear();
    _loadOperations.clear();
    report.Add("Generating collection of scenes to unload");
    if (_mode == LoadSceneMode::Single) {
        for (int i = Scenes::Count() - 1; i >= 0; --i) {
            const Scene scene = Scenes::GetAt(i);
            if (_setup.Contains(scene.Name())) continue;
            report.Add("\t-" + scene.Name());
            _operations.push_back(Engine::AsyncScenes::UnloadAsync(scene));
        }
    }
    report.Add("Generating collection of scenes to load");
    for (const std::string& path : _setup) {
        // A scene already open or requested elsewhere is not tracked, so Progress and IsDone leave
        // it out.
        if (IsOpenOrLoading(path)) continue;
        report.Add("\t-" + path);
        // A scene outside the registry gives a failed operation: nothing to wait for.
        Engine::AsyncOperation operation = Engine::AsyncScenes::LoadAsync(path, LoadSceneMode::Additive);
        if (operation.Failed()) continue;
        operation.SetAllowSceneActivation(_allowSceneActivation);
        _operations.push_back(operation);
        _loadOperations.push_back(operation);
    }
    report.Add("Completed with operations. Performing loads in routine");
    report.Write();
}

// The mean over the tracked loads: 0.9 and 0.5 give 0.7. With none it reports 1, which also avoids
// dividing by zero.
float RuntimeSceneSetupAsyncOpSimultaneous::Progress() const {
    if (_loadOperations.empty()) return 1.0f;
    float sum = 0;
    for (const auto& operation : _loadOperations) sum += operation.Progress();
    return sum / static_cast<float>(_loadOperations.size());
}

bool RuntimeSceneSetupAsyncOpSimultaneous::KeepWaiting() const {
    // With activation held back the wait ends at preload, which gives the waiter the chance to
    // call SetAllowSceneActivation; otherwise it lasts until every load is done.
    return _allowSceneActivation ? !IsDone() : !IsPreLoaded();
}

} // namespace Veltra::SceneManagement
