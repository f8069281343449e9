#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

#include <type_traits>

// The component of type T on one known object, typically the owner's own. Once found it is
// returned whatever object later calls pass; a miss is looked up again on the next call.
template <typename T>
class QFNSelfComponentCache {
    static_assert(std::is_base_of_v<Engine::Component, T>, "caches hold components");

public:
    QFNSelfComponentCache() = default;

    T* GetComponent(Engine::GameObject* sceneObject) {
        if (T* cached = cachedValue.Get()) return cached;
        if (!sceneObject) return nullptr;
        cachedValue = sceneObject->template GetComponent<T>();
        return cachedValue.Get();
    }

private:
    Engine::Weak<T> cachedValue;
};
