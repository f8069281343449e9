#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

#include <cstdint>
#include <type_traits>

// The component of type T on one known object, typically the owner's own. Once found it is
// returned whatever object later calls pass. A miss is looked up again on the next call that
// asks another object, or once a component was added anywhere: asked every frame for a
// component most objects lack, it costs a comparison.
template <typename T>
class QFNSelfComponentCache {
    static_assert(std::is_base_of_v<Engine::Component, T>, "caches hold components");

public:
    QFNSelfComponentCache() = default;

    T* GetComponent(Engine::GameObject* sceneObject) {
        if (T* cached = cachedValue.Get()) return cached;
        if (!sceneObject) return nullptr;
        const std::uint64_t added = Engine::GameObject::ComponentsAdded();
        if (missedOn == sceneObject->GetInstanceID() && missedAsOf == added) return nullptr;
        cachedValue = sceneObject->template GetComponent<T>();
        T* found = cachedValue.Get();
        missedOn = found ? 0 : sceneObject->GetInstanceID();
        missedAsOf = added;
        return found;
    }

private:
    Engine::Weak<T> cachedValue;
    std::int64_t missedOn = 0;
    std::uint64_t missedAsOf = 0;
};
