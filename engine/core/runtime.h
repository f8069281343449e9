#pragma once

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Engine {

class GameObject;
class PreferenceStore;

// Points in a frame at which engine systems (physics, routines, input, drawing) do their work.
enum class FrameStage {
    Loads,          // after this frame's scene loads
    FixedStep,      // after the components' fixed hooks, once per fixed step
    Input,
    AfterUpdate,    // after the components' frame hooks
    AfterLateUpdate,
    Draw,
    EndOfFrame,
};

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void RunStage(FrameStage stage) = 0;
    // Lower runs first within a stage.
    virtual int Order() const { return 0; }
    // A component with engine flags set left the active hierarchy or is being destroyed.
    virtual void OnComponentDeactivated(Component* /*component*/, bool /*destroyed*/) {}
    // A scene is about to be unloaded.
    virtual void OnSceneUnloading(Scene /*scene*/) {}
};

// Per-runtime state of an engine subsystem (routines, physics worlds, assets). Made on first
// use through Runtime::Service<T>() and destroyed, newest first, after the scenes are torn down.
class RuntimeService {
public:
    virtual ~RuntimeService() = default;
};

struct RuntimeSettings {
    std::string dataPath;          // empty: a fresh folder under the system's temp folder
    std::string version = "1.0.0";
    bool headless = true;
    bool editor = false;
    // Headless runs start their UTC clock here (2026-01-01T09:00:00Z), so dates repeat.
    std::int64_t utcStartUnixSeconds = 1767258000;
    int utcOffsetMinutes = 0;
    float fixedDeltaTime = 0.02f;
    // Longest game time one frame may hand the fixed steps (the rest is dropped).
    float maximumDeltaTime = 1.0f / 3.0f;
};

namespace internal {
struct SceneData;
struct RuntimeState;
} // namespace internal

// The engine: owns the scenes and runs frames. One exists at a time; tests make their own.
class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();
    // Never reused within a process (0: no runtime). Statics that cache engine objects
    // compare it to know that the runtime they cached from has ended.
    static std::uint64_t CurrentId();

    // One whole frame of `deltaSeconds` (headless default 1/60 s).
    void Step(double deltaSeconds = 1.0 / 60.0);
    void StepFrames(int frames, double deltaSeconds = 1.0 / 60.0);
    // Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(double seconds, double deltaSeconds = 1.0 / 60.0);

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    void SetFocus(bool focused);
    // Runs the quit hooks (once) and asks the program to stop.
    void Quit();
    bool QuitRequested() const;

    const RuntimeSettings& Settings() const { return _settings; }
    PreferenceStore& Preferences();

    template <typename T> static T& Service() {
        Runtime& runtime = Current();
        if (RuntimeService* found = runtime.FindService(typeid(T))) return static_cast<T&>(*found);
        auto created = std::make_unique<T>();
        T& ref = *created;
        runtime.AddService(typeid(T), std::move(created));
        return ref;
    }
    template <typename T> static T* TryService() {
        Runtime* runtime = TryCurrent();
        return runtime ? static_cast<T*>(runtime->FindService(typeid(T))) : nullptr;
    }

    // Engine-internal.
    internal::RuntimeState& State() { return *_state; }

private:
    RuntimeService* FindService(const std::type_info& type) const;
    void AddService(const std::type_info& type, std::unique_ptr<RuntimeService> service);

    RuntimeSettings _settings;
    std::unique_ptr<internal::RuntimeState> _state;
    internal::RuntimeState* _previous = nullptr;
};

// While one lives, new objects and components wait for their hooks until the outermost
// scope ends, as when the engine builds authored content.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

} // namespace Engine
