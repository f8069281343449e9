#pragma once

#include "core/caches/i_component_cache.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

#include <cstdint>
#include <type_traits>
#include <unordered_map>

// Remembers, per scene object, its component of type T or that it has none. Nothing expires
// until Reset, not even the entry of a destroyed object; instance ids are never reused, so such
// an entry never answers for a new object.
template <typename T>
class QFNComponentCache : public IComponentCache<T> {
    static_assert(std::is_base_of_v<Engine::Component, T>, "caches hold components");

public:
    QFNComponentCache() = default;

    T* GetComponent(Engine::GameObject* sceneObject) override {
        if (!sceneObject) return nullptr;
        auto [entry, added] = sceneObjectHashcodeToComponent.try_emplace(sceneObject->GetInstanceID());
        if (added) entry->second = sceneObject->template GetComponent<T>();
        return entry->second.Get();
    }

    // Starts at the parent: the object's own component is not considered.
    T* GetComponentInParent(Engine::GameObject* sceneObject) override {
        if (!sceneObject) return nullptr;
        for (Engine::GameObject* ancestor = sceneObject->ParentObject(); ancestor; ancestor = ancestor->ParentObject())
            if (T* found = GetComponent(ancestor)) return found;
        return nullptr;
    }

    void Reset() override { sceneObjectHashcodeToComponent.clear(); }

private:
    // Looked up only, never walked.
    std::unordered_map<std::int64_t, Engine::Weak<T>> sceneObjectHashcodeToComponent;
};
