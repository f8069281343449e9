#pragma once

#include "core/caches/component_pair.h"
#include "core/caches/i_component_cache.h"
#include "engine/core/component.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

// A bounded cache of lookups on an object, in its parents or in its children. Entries of
// destroyed objects are dropped, then the oldest beyond MaxCacheSize. Lookups are linear in
// the number of entries.
template <typename T>
class ComponentCache : public IComponentCache<T> {
    static_assert(std::is_base_of_v<Engine::Component, T>, "caches hold components");

public:
    explicit ComponentCache(int maxCacheSize) {
        if (maxCacheSize < 0) LogNegativeSize(maxCacheSize);
        _maxCacheSize = std::max(maxCacheSize, 0);
    }

    int MaxCacheSize() const { return _maxCacheSize; }
    void SetMaxCacheSize(int maxCacheSize) {
        if (maxCacheSize < 0) {
            LogNegativeSize(maxCacheSize);
            return;
        }
        _maxCacheSize = maxCacheSize;
        Validate();
    }

    T* GetComponent(Engine::GameObject* sceneObject) override {
        return Lookup(sceneObject, ComponentReferenceType::Normal);
    }
    T* GetComponentInParent(Engine::GameObject* sceneObject) override {
        return Lookup(sceneObject, ComponentReferenceType::Parent);
    }
    T* GetComponentInChildren(Engine::GameObject* sceneObject) {
        return Lookup(sceneObject, ComponentReferenceType::Child);
    }

    void Reset() override { _cache.clear(); }
    // Forgets the first entry for the object.
    void Reset(const Engine::GameObject* sceneObject) {
        if (int index = Find(sceneObject); index >= 0) _cache.erase(_cache.begin() + index);
    }

    // False (and none) for a component the cache never returned.
    bool GetSceneObject(const Engine::Component* component, Engine::GameObject*& sceneObject) const {
        int index = Find(component);
        sceneObject = index >= 0 ? _cache[static_cast<std::size_t>(index)].sceneObject.Get() : nullptr;
        return index >= 0;
    }

    // Index of the first entry for the object, or -1; none matches an entry whose object is gone.
    int Find(const Engine::GameObject* sceneObject) const {
        for (std::size_t i = 0; i < _cache.size(); ++i)
            if (_cache[i].sceneObject.Get() == sceneObject) return static_cast<int>(i);
        return -1;
    }
    int Find(const Engine::Component* component) const {
        for (std::size_t i = 0; i < _cache.size(); ++i)
            if (_cache[i].component.Get() == component) return static_cast<int>(i);
        return -1;
    }

    void Validate() {
        std::erase_if(_cache, [](const ComponentPair& entry) { return entry.sceneObject.IsNone(); });
        if (_cache.size() > static_cast<std::size_t>(_maxCacheSize))
            _cache.erase(_cache.begin(), _cache.end() - _maxCacheSize);
    }

private:
    // Only the first entry for the object is consulted; a lookup of another kind appends one.
    T* Lookup(Engine::GameObject* sceneObject, ComponentReferenceType kind) {
        if (!sceneObject) return nullptr;
        if (int index = Find(sceneObject); index >= 0) {
            const ComponentPair& entry = _cache[static_cast<std::size_t>(index)];
            if (entry.referenceType == kind) return dynamic_cast<T*>(entry.component.Get());
        }
        T* found = nullptr;
        switch (kind) {
        case ComponentReferenceType::Normal: found = sceneObject->template GetComponent<T>(); break;
        case ComponentReferenceType::Parent: found = sceneObject->template GetComponentInParent<T>(); break;
        case ComponentReferenceType::Child: found = sceneObject->template GetComponentInChildren<T>(); break;
        }
        _cache.push_back({sceneObject, found, kind});
        Validate();
        return found;
    }

    static void LogNegativeSize(int size) {
        Engine::Debug::LogError(Engine::format("[ComponentCache] the maximum cache size cannot be {}.", size));
    }

    std::vector<ComponentPair> _cache; // oldest first
    int _maxCacheSize = 0;
};
