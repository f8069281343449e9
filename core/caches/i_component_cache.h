#pragma once

namespace Engine {
class GameObject;
}

// A cache of component lookups on scene objects.
template <typename T>
class IComponentCache {
public:
    virtual ~IComponentCache() = default;
    virtual T* GetComponent(Engine::GameObject* sceneObject) = 0;
    virtual T* GetComponentInParent(Engine::GameObject* sceneObject) = 0;
    virtual void Reset() = 0;
};
