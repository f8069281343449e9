#pragma once

// Engine-internal: the state behind Runtime, shared by the core's source files.

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Engine::internal {

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool keptAcrossLoads = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

struct HookListData {
    std::vector<Component*> items;
    bool dirty = false;
};

struct SceneOperation {
    enum Kind { Load, Unload } kind;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    int handle = 0;
};

struct RuntimeState {
    Runtime* runtime = nullptr;
    std::uint64_t id = 0;
    RuntimeSettings settings;

    // Clocks
    double deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0, levelLoadTime = 0;
    double fixedAccumulator = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;

    // Scenes
    std::vector<SceneDefinition> definitions;
    std::vector<std::unique_ptr<SceneData>> scenes; // in load order, the kept scene among them
    int nextSceneHandle = 1;
    int activeScene = 0;
    int keptScene = 0;
    int buildingScene = 0;
    std::vector<SceneOperation> sceneOperations;
    CallbackList<Scene, Scene> activeSceneChanged;
    CallbackList<Scene, LoadSceneMode> sceneLoaded;
    CallbackList<Scene> sceneUnloaded;

    // Objects, in creation order; destroyed ones leave a null until the end of the frame.
    std::vector<GameObject*> registry;
    bool registryDirty = false;
    HookListData hooks[3];
    std::vector<Weak<Component>> startQueue;
    std::vector<Weak<Object>> destroyQueue;
    std::vector<std::pair<double, Weak<Object>>> delayedDestroy;
    int buildDepth = 0;
    std::vector<Weak<GameObject>> buildPending;
    // Hooks and routine bodies on the call stack right now.
    int hookDepth = 0;
    // Destroyed while some hook ran, which may still be using them; freed when none runs.
    std::vector<std::unique_ptr<Object>> released;
    std::vector<EngineSystem*> systems;
    std::vector<EngineSystem*> stageSystems; // the systems of the stage being run

    bool focused = true;
    bool quitRequested = false;
    bool quitHooksRan = false;
    int targetFrameRate = -1;
    std::string dataPath;
    bool ownsDataPath = false;
    std::unique_ptr<PreferenceStore> preferences;
    double preferencesSavedAt = -1e300; // real time of the last write
    // In the order they were made (destroyed newest first), and by service slot.
    std::vector<std::pair<std::size_t, std::unique_ptr<RuntimeService>>> services;
    std::vector<RuntimeService*> serviceBySlot;

    SceneData* FindScene(int handle) const;
    SceneData* ActiveSceneData() const { return FindScene(activeScene); }
    SceneData* KeptScene();
    const SceneDefinition* FindDefinition(std::string_view name) const;
    const SceneDefinition* FindDefinition(int buildIndex) const;

    // Hook calls: an exception ends only the call that threw.
    template <typename F> void Invoke(Component* component, F&& call) {
        ++hookDepth;
        try {
            call();
        } catch (const std::exception& e) {
            ReportException(component, e.what());
        } catch (...) {
            ReportException(component, "unknown exception");
        }
        --hookDepth;
    }
    void ReportException(Component* component, const char* what);
    // Frees a destroyed object now, or once no hook runs when one does.
    void Release(std::unique_ptr<Object> object);
    void FreeReleased();

    // Component lifecycle
    void ActivateComponent(Component* component);
    void EnableComponent(Component* component);
    void DisableComponent(Component* component);
    void NotifyDeactivated(Component* component, bool destroyed);
    // A component's destruction in two halves, each run once however often it is asked for:
    // its disable hook (and the systems told it goes), then its destruction hook.
    void EndComponent(Component* component);
    void FinishComponent(Component* component);
    void Register(Component* component, int list);
    void Unregister(Component* component, int list);
    void RunHookList(int list, void (Component::*hook)());
    void CompactHookList(int list);
    void QueueStart(Component* component);
    void ProcessStarts();

    // Objects
    void AddToRegistry(GameObject* object);
    void RemoveFromRegistry(GameObject* object);
    void CompactRegistry();
    void SetHierarchyActive(GameObject* root);
    void FinishBuild();
    void ProcessDestroyQueue();

    // Scenes
    void ProcessSceneOperations();
    void LoadNow(const SceneDefinition& definition, LoadSceneMode mode);
    void UnloadNow(int handle);
    void SetActiveScene(int handle);

    void RunStage(FrameStage stage);
    template <typename F> void ForEachActiveComponent(F hook);
};

RuntimeState& State();
RuntimeState* TryState();
// False in a headless run that draws nothing: its frames are neither seen nor heard.
bool FramesArePresented();

} // namespace Engine::internal
