#include "tools/scenes/scene_collection_loader.h"

#include "engine/core/runtime.h"
#include "tools/scenes/scene_collection_extensions.h"
#include "tools/scenes/scene_management.h"

#include <algorithm>

namespace Veltra::SceneManagement {

namespace {

// What would be the class's statics lives for one engine run.
struct LoaderState {
    SceneCollectionLoader::StageLoaderResolver resolver;
    Engine::Weak<SceneCollectionLoader> activeLoader;
};

LoaderState& State() { return Engine::Runtime::RunState<LoaderState>(); }

bool IsAncestor(const SceneCollectionLoader* a, const SceneCollectionLoader* b) {
    const auto children = SceneCollectionExtensions::GetChildren(a->SceneCollection(), SearchOption::AllDirectories);
    return std::find(children.begin(), children.end(), b->SceneCollection()) != children.end();
}

} // namespace

SceneCollectionLoader* SceneCollectionLoader::ActiveLoader() {
    auto* state = Engine::Runtime::TryRunState<LoaderState>();
    return state ? state->activeLoader.Get() : nullptr;
}

SceneCollectionLoader::StageLoaderResolver& SceneCollectionLoader::Resolver() { return State().resolver; }

void SceneCollectionLoader::SetActiveLoader(SceneCollectionLoader* loader) { State().activeLoader = loader; }

void SceneCollectionLoader::StageLoaderResolver::Add(SceneCollectionLoader* loader) {
    if (!loader || SceneCollectionLoader::ActiveLoader() || !loader->SceneCollection()) return;
    _pendingLoaders.emplace_back(loader);
}

int SceneCollectionLoader::StageLoaderResolver::SortLoaders(const SceneCollectionLoader* a,
                                                            const SceneCollectionLoader* b) {
    const bool aAbove = IsAncestor(a, b);
    const bool bAbove = IsAncestor(b, a);
    if (aAbove != bAbove) return aAbove ? -1 : 1;
    return a->Priority() < b->Priority() ? -1 : (a->Priority() > b->Priority() ? 1 : 0);
}

// SortLoaders alone is no strict ordering (an ancestor can come before a loader of lower
// Priority that comes before it), so a sort by it may pick any of them. The choice is made in
// two steps that always agree: loaders below another loader's collection drop out, then the
// lowest Priority wins, the first registered among equals.
void SceneCollectionLoader::StageLoaderResolver::Process() {
    if (_activeLoader.Get()) return;
    std::vector<SceneCollectionLoader*> loaders;
    for (const auto& weak : _pendingLoaders) {
        SceneCollectionLoader* loader = weak.Get();
        if (loader && std::find(loaders.begin(), loaders.end(), loader) == loaders.end()) loaders.push_back(loader);
    }
    SceneCollectionLoader* chosen = nullptr;
    for (SceneCollectionLoader* candidate : loaders) {
        const bool below = std::any_of(loaders.begin(), loaders.end(), [&](SceneCollectionLoader* other) {
            return other != candidate && IsAncestor(other, candidate) && !IsAncestor(candidate, other);
        });
        if (below) continue;
        if (!chosen || candidate->Priority() < chosen->Priority()) chosen = candidate;
    }
    _activeLoader = chosen;
}

void SceneCollectionLoader::StageLoaderResolver::Clear() {
    _pendingLoaders.clear();
    _activeLoader = nullptr;
}

void internal::LoadForLoader(SceneCollectionLoader& loader, RuntimeSceneSetup setup,
                             const std::vector<Engine::Weak<Engine::GameObject>>& managedObjects,
                             const std::vector<bool>& managedObjectState) {
    const std::string ownScene = loader.GetGameObject()->GetScene().Name();
    if (!setup.Contains(ownScene)) setup.Add(ownScene);
    for (std::size_t i = 0; i < managedObjects.size() && i < managedObjectState.size(); ++i)
        if (Engine::GameObject* object = managedObjects[i].Get()) object->SetActive(managedObjectState[i]);
    SceneManagement::LoadSceneSetup(setup, loader.isAdditive ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single,
                                    false);
}

} // namespace Veltra::SceneManagement
