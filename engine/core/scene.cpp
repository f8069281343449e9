/*
 * Answers questions about open scenes and accepts requests to change them, all against the state
 * of the current runtime. A Scene carries just a handle, and its members look the data up again on
 * each call, so a stale handle yields defaults instead of a dangling pointer. Loading and
 * unloading are checked here but only queued in sceneOperations, while CreateScene and SetActive
 * act at once. Queries go through TryState() and give empty answers without a runtime; requests
 * and the callback lists go through State() and need one.
 */
#include "engine/core/scene.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime_state.h"

#include <algorithm>

namespace Engine {

using internal::TryState;

namespace {
// Null both when no runtime exists and when the handle matches no scene, so callers need a single
// check.
internal::SceneData* Data(int handle) {
    auto* state = TryState();
    return state ? state->FindScene(handle) : nullptr;
}
} // namespace

bool Scene::IsValid() const { return Data(_handle) != nullptr; }

bool Scene::IsLoaded() const { return IsValid(); }

std::string Scene::Name() const {
    auto* scene = Data(_handle);
    return scene ? scene->name : std::string();
}

int Scene::BuildIndex() const {
    auto* scene = Data(_handle);
    return scene ? scene->buildIndex : -1;
}

int Scene::RootCount() const {
    auto* scene = Data(_handle);
    return scene ? static_cast<int>(scene->roots.size()) : 0;
}

// Skips destroyed roots that the scene still holds, so the result can be shorter than RootCount().
// The scene keeps ownership of the returned objects.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> result;
    auto* scene = Data(_handle);
    if (!scene) return result;
    for (auto& root : scene->roots)
        if (!root->IsDestroyed()) result.push_back(root.get());
    return result;
}

void Scenes::Register(SceneDefinition definition) {
    auto& state = internal::State();
    if (definition.name.empty()) {
        Debug::LogError("[Scenes] a scene needs a name");
        return;
    }
    auto& definitions = state.definitions;
    auto same = std::find_if(definitions.begin(), definitions.end(),
                             [&](const SceneDefinition& d) { return d.name == definition.name; });
    // Registering a known name replaces its definition in place, which keeps names unique and lets
    // Load(int) pass on a name without ambiguity.
    if (same != definitions.end()) {
        *same = std::move(definition);
        return;
    }
    definitions.push_back(std::move(definition));
}

bool Scenes::Exists(std::string_view name) {
    auto* state = TryState();
    return state && state->FindDefinition(name);
}

bool Scenes::Load(std::string_view name, LoadSceneMode mode) {
    auto& state = internal::State();
    if (!state.FindDefinition(name)) {
        Debug::LogError(format("[Scenes] Scene '{}' couldn't be loaded because it is not registered", name));
        return false;
    }
    // The name is copied because the caller's view may be gone when the queue is processed. The
    // handle stays 0, as the scene has none yet.
    state.sceneOperations.push_back({internal::SceneOperation::Load, std::string(name), mode, 0});
    return true;
}

bool Scenes::Load(int buildIndex, LoadSceneMode mode) {
    auto& state = internal::State();
    const SceneDefinition* definition = state.FindDefinition(buildIndex);
    if (!definition) {
        Debug::LogError(format("[Scenes] Scene with build index {} couldn't be loaded because it is not registered",
                               buildIndex));
        return false;
    }
    return Load(definition->name, mode);
}

// True means the request was queued; the scene is still open on return.
bool Scenes::Unload(Scene scene) {
    auto& state = internal::State();
    internal::SceneData* data = state.FindScene(scene.Handle());
    if (!data) {
        Debug::LogError("[Scenes] cannot unload a scene that is not loaded");
        return false;
    }
    // The kept scene does not count as another scene. With the kept scene and A open, unloading A
    // finds 0 others and is refused; with B open too it finds 1 and is queued.
    int others = 0;
    for (auto& s : state.scenes)
        if (!s->keptAcrossLoads && s->handle != data->handle) ++others;
    if (!data->keptAcrossLoads && others == 0) {
        Debug::LogError("[Scenes] cannot unload the last loaded scene");
        return false;
    }
    // The handle says which scene is meant, since a name alone need not be unique among open
    // scenes.
    state.sceneOperations.push_back({internal::SceneOperation::Unload, data->name, LoadSceneMode::Single, data->handle});
    return true;
}

bool Scenes::Unload(std::string_view name) { return Unload(GetByName(name)); }

// The new scene is empty, keeps build index -1 and is not made active. The name check covers the
// kept scene as well.
Scene Scenes::CreateScene(std::string_view name) {
    auto& state = internal::State();
    if (name.empty()) {
        Debug::LogError("[Scenes] a scene made at run time needs a name");
        return Scene();
    }
    if (GetByName(name).IsValid()) {
        Debug::LogError(format("[Scenes] cannot make scene '{}': a scene of that name is open", name));
        return Scene();
    }
    auto data = std::make_unique<internal::SceneData>();
    data->handle = state.nextSceneHandle++;
    data->name = std::string(name);
    // Read before the move below, which leaves `data` null.
    const int handle = data->handle;
    state.scenes.push_back(std::move(data));
    return Scene(handle);
}

Scene Scenes::GetActive() {
    auto* state = TryState();
    return Scene(state ? state->activeScene : 0);
}

bool Scenes::SetActive(Scene scene) {
    auto& state = internal::State();
    internal::SceneData* data = state.FindScene(scene.Handle());
    if (!data || data->keptAcrossLoads) {
        Debug::LogError("[Scenes] only a loaded scene can be made active");
        return false;
    }
    state.SetActiveScene(data->handle);
    return true;
}

// Searches the kept scene too; if several open scenes share the name, the earliest in the list
// wins.
Scene Scenes::GetByName(std::string_view name) {
    auto* state = TryState();
    if (!state) return Scene();
    for (auto& s : state->scenes)
        if (s->name == name) return Scene(s->handle);
    return Scene();
}

Scene Scenes::GetByBuildIndex(int buildIndex) {
    auto* state = TryState();
    // Scenes without a build index hold -1, so a negative argument must not be allowed to match
    // them.
    if (!state || buildIndex < 0) return Scene();
    for (auto& s : state->scenes)
        if (!s->keptAcrossLoads && s->buildIndex == buildIndex) return Scene(s->handle);
    return Scene();
}

int Scenes::Count() {
    auto* state = TryState();
    if (!state) return 0;
    return static_cast<int>(std::count_if(state->scenes.begin(), state->scenes.end(),
                                          [](auto& s) { return !s->keptAcrossLoads; }));
}

// Indexes the same scenes that Count() counts. With A, the kept scene and B in the list, index 1
// gives B; a negative or too large index gives a default Scene.
Scene Scenes::GetAt(int index) {
    auto* state = TryState();
    if (!state) return Scene();
    int i = 0;
    for (auto& s : state->scenes) {
        if (s->keptAcrossLoads) continue;
        if (i++ == index) return Scene(s->handle);
    }
    return Scene();
}

int Scenes::CountInBuildSettings() {
    auto* state = TryState();
    if (!state) return 0;
    return static_cast<int>(std::count_if(state->definitions.begin(), state->definitions.end(),
                                          [](auto& d) { return d.buildIndex >= 0; }));
}

std::string Scenes::NameOfBuildIndex(int buildIndex) {
    auto* state = TryState();
    const SceneDefinition* definition = state ? state->FindDefinition(buildIndex) : nullptr;
    return definition ? definition->name : std::string();
}

int Scenes::BuildIndexOf(std::string_view name) {
    auto* state = TryState();
    const SceneDefinition* definition = state ? state->FindDefinition(name) : nullptr;
    // Any negative build index is reported as -1, the same answer as for an unknown name.
    return definition && definition->buildIndex >= 0 ? definition->buildIndex : -1;
}

CallbackList<Scene, Scene>& Scenes::ActiveSceneChanged() { return internal::State().activeSceneChanged; }
CallbackList<Scene, LoadSceneMode>& Scenes::SceneLoaded() { return internal::State().sceneLoaded; }
CallbackList<Scene>& Scenes::SceneUnloaded() { return internal::State().sceneUnloaded; }

} // namespace Engine
