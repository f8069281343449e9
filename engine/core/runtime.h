#pragma once

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>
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
    // Whether a headless run draws and mixes each frame as a window would (tests read what was
    // culled, laid out and mixed). Off, frames nobody sees or hears skip the culling, the UI's
    // draw list and the mixing of samples; what runs, logs and saves stays the same.
    bool drawHeadless = true;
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

// Each service type gets a small number once per process, so that finding a runtime's
// service is one index.
std::size_t NewServiceSlot();
template <typename T> std::size_t ServiceSlot() {
    static const std::size_t slot = NewServiceSlot();
    return slot;
}

template <typename T> struct RunStateHolder final : RuntimeService {
    T value{};
};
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
    // Never reused within a process (0: no runtime). Engine-internal: game state that must
    // start afresh with each runtime lives in RunState<T>() instead of comparing ids.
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
        const std::size_t slot = internal::ServiceSlot<T>();
        if (RuntimeService* found = runtime.FindService(slot)) return static_cast<T&>(*found);
        auto created = std::make_unique<T>();
        T& ref = *created;
        runtime.AddService(slot, std::move(created));
        return ref;
    }
    template <typename T> static T* TryService() {
        Runtime* runtime = TryCurrent();
        return runtime ? static_cast<T*>(runtime->FindService(internal::ServiceSlot<T>())) : nullptr;
    }

    // State of any type T that lives for one engine run: value-initialised on first use in the
    // current runtime and destroyed with it, so every runtime starts with a fresh T. This is
    // where game code keeps what would otherwise be a static (a singleton's instance, a table).
    //     struct Counters { int made = 0; };
    //     ++Runtime::RunState<Counters>().made;
    // Give each use a type of its own: the type is the key.
    template <typename T> static T& RunState() { return Service<internal::RunStateHolder<T>>().value; }
    // None outside a runtime, or before the state was first made.
    template <typename T> static T* TryRunState() {
        auto* holder = TryService<internal::RunStateHolder<T>>();
        return holder ? &holder->value : nullptr;
    }

    // Engine-internal.
    internal::RuntimeState& State() { return *_state; }

private:
    RuntimeService* FindService(std::size_t slot) const;
    void AddService(std::size_t slot, std::unique_ptr<RuntimeService> service);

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
