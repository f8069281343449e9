#include "engine/async/scene_loading.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_state.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

namespace internal {

namespace {
// Frames a load spends before it may activate, and where its progress waits meanwhile.
constexpr int kLoadFrames = 3;
constexpr float kPreloadedProgress = 0.9f;
} // namespace

// Carries the asynchronous loads and unloads of one runtime; runs at FrameStage::Loads.
class SceneLoadSystem final : public RuntimeService, public EngineSystem {
public:
    enum class Kind { Load, Unload };
    struct Job {
        AsyncOperation operation;
        Kind kind;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        int handle = 0;
        int frames = 0;
    };

    SceneLoadSystem() : _runtime(&Runtime::Current()) { _runtime->AddSystem(this); }

    ~SceneLoadSystem() override {
        _runtime->RemoveSystem(this);
        auto jobs = std::move(_jobs);
        // Nobody may wait for ever on a load the engine will not finish.
        for (auto& job : jobs)
            if (!job.operation.IsDone()) job.operation.Fail("[Scenes] the engine stopped before the load finished");
    }

    void RunStage(FrameStage stage) override {
        // Once a frame, also when a system added meanwhile makes the core call this one twice.
        if (stage != FrameStage::Loads || _lastFrame == _runtime->State().frameCount) return;
        _lastFrame = _runtime->State().frameCount;
        Advance();
    }
    // Last in the stage: made on first use, often while another system's stage runs, it has
    // to land after the systems that are running.
    int Order() const override { return 2000; }

    void Add(Job job) { _jobs.push_back(std::move(job)); }
    bool IsLoading(std::string_view name) const {
        for (const auto& job : _jobs)
            if (job.kind == Kind::Load && job.name == name && !job.operation.IsDone()) return true;
        return false;
    }

private:
    void Advance();
    // True when the job is over.
    bool Activate(std::size_t index);

    Runtime* _runtime;
    std::vector<Job> _jobs;
    std::int64_t _lastFrame = -1;
    bool _advancing = false;
};

// Jobs are addressed by index: finishing one runs callbacks that may ask for more.
void SceneLoadSystem::Advance() {
    if (_advancing) return;
    _advancing = true;
    const std::size_t count = _jobs.size();
    bool activationOpen = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bool over = false;
        if (_jobs[i].kind == Kind::Unload) {
            if (!Scene(_jobs[i].handle).IsLoaded()) {
                AsyncOperation operation = _jobs[i].operation;
                operation.Finish();
                over = true;
            }
        } else {
            Job& job = _jobs[i];
            if (job.frames < kLoadFrames) {
                ++job.frames;
                job.operation.ReportProgress(kPreloadedProgress * static_cast<float>(job.frames) / kLoadFrames);
            }
            // One activation per frame, in the order asked for.
            if (activationOpen && job.frames >= kLoadFrames && job.operation.AllowSceneActivation())
                over = Activate(i);
            activationOpen = false;
        }
        if (!over) {
            if (kept != i) _jobs[kept] = std::move(_jobs[i]);
            ++kept;
        }
    }
    _jobs.erase(_jobs.begin() + static_cast<std::ptrdiff_t>(kept), _jobs.begin() + static_cast<std::ptrdiff_t>(count));
    _advancing = false;
}

bool SceneLoadSystem::Activate(std::size_t index) {
    AsyncOperation operation = _jobs[index].operation;
    const std::string name = _jobs[index].name;
    const LoadSceneMode mode = _jobs[index].mode;
    RuntimeState& state = _runtime->State();
    const SceneDefinition* definition = state.FindDefinition(name);
    if (!definition) {
        std::string message = format("[Scenes] Scene '{}' couldn't be loaded because it is not registered", name);
        Debug::LogError(message);
        operation.Fail(std::move(message));
        return true;
    }
    state.LoadNow(*definition, mode);
    operation.Finish();
    return true;
}

} // namespace internal

AsyncOperation AsyncScenes::LoadAsync(std::string_view name, LoadSceneMode mode) {
    AsyncOperation operation;
    if (!Runtime::TryCurrent()) {
        std::string message = format("[Scenes] no engine runtime exists to load '{}'", name);
        Debug::LogError(message);
        operation.Fail(std::move(message));
        return operation;
    }
    if (!Scenes::Exists(name)) {
        std::string message = format("[Scenes] Scene '{}' couldn't be loaded because it is not registered", name);
        Debug::LogError(message);
        operation.Fail(std::move(message));
        return operation;
    }
    Runtime::Service<internal::SceneLoadSystem>().Add(
        {operation, internal::SceneLoadSystem::Kind::Load, std::string(name), mode, 0, 0});
    return operation;
}

AsyncOperation AsyncScenes::UnloadAsync(Scene scene) {
    AsyncOperation operation;
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[Scenes] no engine runtime exists to unload a scene");
        operation.Fail("[Scenes] no engine runtime exists to unload a scene");
        return operation;
    }
    // Scenes::Unload checks the scene and logs why it cannot go.
    if (!Scenes::Unload(scene)) {
        operation.Fail("[Scenes] the scene cannot be unloaded");
        return operation;
    }
    Runtime::Service<internal::SceneLoadSystem>().Add(
        {operation, internal::SceneLoadSystem::Kind::Unload, scene.Name(), LoadSceneMode::Single, scene.Handle(), 0});
    return operation;
}

AsyncOperation AsyncScenes::UnloadAsync(std::string_view name) {
    const Scene scene = Scenes::GetByName(name);
    if (!scene.IsValid()) {
        std::string message = format("[Scenes] cannot unload '{}': no open scene has that name", name);
        Debug::LogError(message);
        AsyncOperation operation;
        operation.Fail(std::move(message));
        return operation;
    }
    return UnloadAsync(scene);
}

bool AsyncScenes::IsLoading(std::string_view name) {
    auto* state = internal::TryState();
    if (!state) return false;
    for (const auto& operation : state->sceneOperations)
        if (operation.kind == internal::SceneOperation::Load && operation.name == name) return true;
    auto* system = Runtime::TryService<internal::SceneLoadSystem>();
    return system && system->IsLoading(name);
}

} // namespace Engine
