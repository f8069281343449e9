#pragma once

// A component that opens a scene collection when its scene starts. Loaders that start together
// (a stage scene and its sub-scenes, each with one) let exactly one of them load: the one whose
// collection holds the others', else the lowest Priority. The others switch themselves off, and
// the objects placed directly under a loader stay hidden until it is the one that loads.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "tools/scenes/scene_collection.h"
#include "tools/scenes/runtime_scene_setup.h"

#include <vector>

namespace Veltra::SceneManagement {

class SceneCollectionLoader : public Engine::Component {
public:
    // Chooses one loader among those that registered since the last choice.
    class StageLoaderResolver {
    public:
        // Ignored while a loader is active or when the loader has no collection.
        void Add(SceneCollectionLoader* loader);
        void Process();
        SceneCollectionLoader* ActiveLoader() const { return _activeLoader.Get(); }
        void Clear();
        // Negative: a first; positive: b first. The ancestor first, else the lower Priority.
        static int SortLoaders(const SceneCollectionLoader* a, const SceneCollectionLoader* b);

    private:
        std::vector<Engine::Weak<SceneCollectionLoader>> _pendingLoaders;
        Engine::Weak<SceneCollectionLoader> _activeLoader;
    };

    virtual ISceneCollection* SceneCollection() const = 0;
    // Lower wins.
    virtual int Priority() const = 0;

    // The loader in charge, none when none is (or it was destroyed).
    static SceneCollectionLoader* ActiveLoader();
    static StageLoaderResolver& Resolver();

    bool isAdditive = false;

protected:
    static void SetActiveLoader(SceneCollectionLoader* loader);
};

// T is the collection class the loader loads.
template <typename T> class SceneCollectionLoaderOf : public SceneCollectionLoader {
public:
    // SceneCollection when it is a T, else none.
    virtual T* GetCollection() const { return dynamic_cast<T*>(SceneCollection()); }

protected:
    // Hides the active direct children and registers for the choice.
    void OnCreate() override {
        Engine::Transform* transform = GetTransform();
        for (int i = 0; i < transform->ChildCount(); ++i) {
            Engine::GameObject* child = transform->GetChild(i)->GetGameObject();
            if (!child->ActiveSelf() || IsManaged(child)) continue;
            _managedObjects.emplace_back(child);
        }
        for (auto& managed : _managedObjects) {
            Engine::GameObject* object = managed.Get();
            _managedObjectState.push_back(object && object->ActiveSelf());
            if (object) object->SetActive(false);
        }
        Resolver().Add(this);
    }

    void OnStart() override {
        StageLoaderResolver& resolver = Resolver();
        resolver.Process();
        if (resolver.ActiveLoader() != this) {
            SetEnabled(false);
            return;
        }
        resolver.Clear();
        SetActiveLoader(this);
        LoadSceneSetup();
    }

    void OnDisable() override {
        if (ActiveLoader() != this) return;
        Unload();
        SetActiveLoader(nullptr);
    }

    virtual void LoadSceneSetup();
    // The setup to load: the collection's, children included.
    virtual RuntimeSceneSetup GetSceneSetup() const {
        T* collection = GetCollection();
        return collection ? collection->GetSceneSetup(true) : RuntimeSceneSetup();
    }
    virtual void Unload() {}

    std::vector<Engine::Weak<Engine::GameObject>> _managedObjects;
    std::vector<bool> _managedObjectState;

private:
    bool IsManaged(Engine::GameObject* object) const {
        for (const auto& managed : _managedObjects)
            if (managed.Get() == object) return true;
        return false;
    }
};

namespace internal {
// Restores the loader's objects, keeps its own scene in the setup and loads it.
void LoadForLoader(SceneCollectionLoader& loader, RuntimeSceneSetup setup,
                   const std::vector<Engine::Weak<Engine::GameObject>>& managedObjects,
                   const std::vector<bool>& managedObjectState);
} // namespace internal

template <typename T> void SceneCollectionLoaderOf<T>::LoadSceneSetup() {
    internal::LoadForLoader(*this, GetSceneSetup(), _managedObjects, _managedObjectState);
}

} // namespace Veltra::SceneManagement
