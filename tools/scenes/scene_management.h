#pragma once

// Opens and closes the scenes of a RuntimeSceneSetup, at once or over frames:
//
//     auto op = SceneManagement::LoadSceneSetupAsync(setup, Engine::LoadSceneMode::Single, false);
//     auto preloaded = op->Wait();   // until every load is held at 0.9
//     co_await preloaded;
//     op->SetAllowSceneActivation(true);
//
// The setup's scenes always load additively; the mode says only whether the open scenes
// outside the setup close. The setup's active scene becomes active as soon as it has loaded.
// Every call logs a step-by-step report as one message.

#include "engine/async/async_operation.h"
#include "engine/async/routine.h"
#include "engine/core/scene.h"
#include "tools/scenes/runtime_scene_setup.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Veltra::SceneManagement {

class RuntimeSceneSetupAsyncOp;

struct SceneManagement {
    static constexpr const char* PLACEHOLDER_SCENE_NAME = "SceneManagement_PlaceholderScene";

    // Loads requested now are built at the start of the next frame. `reloadOpenScenes` changes
    // only the report: the setup's scenes that are open stay open either way.
    static void LoadSceneSetup(const RuntimeSceneSetup& setup, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single,
                               bool reloadOpenScenes = true);
    static std::shared_ptr<RuntimeSceneSetupAsyncOp> LoadSceneSetupAsync(
        const RuntimeSceneSetup& setup, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single,
        bool allowSceneActivation = true);
    static void UnloadSceneSetup(const RuntimeSceneSetup& setup);

    // The path the synchronous loads wait for to make active; the last load to set it wins.
    static std::string PendingActiveScene();

private:
    friend class RuntimeSceneSetupAsyncOp;
    static void OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode mode);
    // An empty scene that keeps one open while the last open scene unloads; it goes once the
    // next scene has loaded.
    static void GeneratePlaceholderScene();
    static void RemovePlaceholderScene(Engine::Scene scene, Engine::LoadSceneMode mode);
};

// The loads and unloads of one setup under way. Held by its caller; a routine waits on Wait().
class RuntimeSceneSetupAsyncOp : public std::enable_shared_from_this<RuntimeSceneSetupAsyncOp> {
public:
    RuntimeSceneSetupAsyncOp(RuntimeSceneSetup setup, Engine::LoadSceneMode mode, bool allowSceneActivation = true);
    virtual ~RuntimeSceneSetupAsyncOp();
    RuntimeSceneSetupAsyncOp(const RuntimeSceneSetupAsyncOp&) = delete;
    RuntimeSceneSetupAsyncOp& operator=(const RuntimeSceneSetupAsyncOp&) = delete;

    // Every load has reached 0.9 (held back or further); true with no loads.
    bool IsPreLoaded() const;
    // Every load is done; true with no loads.
    bool IsDone() const;
    bool AllowSceneActivation() const { return _allowSceneActivation; }
    void SetAllowSceneActivation(bool allow);
    // 0..1.
    virtual float Progress() const = 0;
    bool Contains(std::string_view scenePath) const { return _setup.Contains(scenePath); }
    // Whether a routine waiting on this operation goes on waiting.
    virtual bool KeepWaiting() const = 0;
    // For `co_await`: checked once a frame; ends also when the operation is gone.
    Engine::internal::ConditionWait Wait() const;

protected:
    RuntimeSceneSetup _setup;
    Engine::LoadSceneMode _mode;
    bool _allowSceneActivation = true;
    std::vector<Engine::AsyncOperation> _operations;
    std::vector<Engine::AsyncOperation> _loadOperations;

private:
    struct Subscription;
    std::shared_ptr<Subscription> _activeSceneSubscription;
};

// Starts every unload and load of its setup at once.
class RuntimeSceneSetupAsyncOpSimultaneous final : public RuntimeSceneSetupAsyncOp {
public:
    RuntimeSceneSetupAsyncOpSimultaneous(RuntimeSceneSetup setup, Engine::LoadSceneMode mode,
                                         bool allowSceneActivation = true);

    // The mean of the loads' progress; 1 with no loads.
    float Progress() const override;
    // Until done, or with activation held back until preloaded.
    bool KeepWaiting() const override;
};

} // namespace Veltra::SceneManagement
