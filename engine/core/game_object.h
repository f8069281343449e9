#pragma once

#include "engine/core/component.h"
#include "engine/core/scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Transform;
namespace internal {
struct RuntimeState;
}

// A node of a scene: a name, a layer, a tag, a transform and components.
class GameObject final : public Object {
public:
    // Made in the active scene (or under `parent`). Outside content building, components
    // added later get their creation and enable hooks at once.
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);

    Transform* GetTransform() const { return _transform; }
    Scene GetScene() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int GetLayer() const { return _layer; }
    void SetLayer(int layer) {
        if (layer == _layer) return;
        _layer = layer;
        ++_layerChanges;
    }
    const std::string& GetTag() const { return *_tag; }
    void SetTag(std::string_view tag) { _tag = &InternTag(tag); }
    bool CompareTag(std::string_view tag) const { return *_tag == tag; }

    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T> T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->_destroying)
                if (auto* typed = As<T>(c.get())) return typed;
        return nullptr;
    }
    template <typename T> void GetComponents(std::vector<T*>& result) const {
        for (const auto& c : _components)
            if (!c->_destroying)
                if (auto* typed = As<T>(c.get())) result.push_back(typed);
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        GetComponents(result);
        return result;
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> void GetComponentsInChildren(std::vector<T*>& result, bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T> void GetComponentsInParent(std::vector<T*>& result, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Components ever added to objects in this process: while it stays the same, none was.
    static std::uint64_t ComponentsAdded();
    // Layer changes of any object in this process: while it stays the same, none changed.
    static std::uint64_t LayerChanges() { return _layerChanges; }
    // The hierarchy seen from the object (shortcuts through the transform).
    int ChildCount() const;
    GameObject* ChildAt(int index) const;
    GameObject* ParentObject() const;

    // Finds over live objects in creation order; inactive ones only when asked.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    void SetName(std::string_view name) override { Object::SetName(name); }

protected:
    void DestroyNow() override;
    void KeepAcrossLoads() override;

private:
    friend class Transform;
    friend class Component;
    friend class Runtime;
    friend struct internal::RuntimeState;
    struct Token {};

public:
    explicit GameObject(Token);
    ~GameObject() override;

private:
    // The component as a T, or none. Whether a concrete type is a T is found by one cast and
    // kept by the type's number, so that lookups in frame paths test a byte.
    template <typename T> static T* As(Component* c) {
        static std::vector<std::int8_t> answers; // by type number: 0 not yet known, 1 a T, -1 not
        const std::uint16_t slot = c->_typeSlot;
        if (slot == 0) return dynamic_cast<T*>(c);
        if (slot >= answers.size()) answers.resize(slot + 1u, 0);
        std::int8_t& answer = answers[slot];
        if (answer == 0) answer = dynamic_cast<T*>(c) ? 1 : -1;
        if (answer < 0) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    static std::uint16_t TypeSlotOf(const Component& component);
    // The one copy of a tag's text: a scene has a handful of tags over many objects.
    static const std::string& InternTag(std::string_view tag);
    void Attach(std::unique_ptr<Component> component);
    void DestroyComponentNow(Component* component);
    void RefreshActiveInHierarchy();

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    const std::string* _tag = &InternTag("Untagged");
    int _layer = 0;
    int _sceneHandle = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _awaitingBuild = false; // made inside a build scope that has not ended yet
    std::int32_t _registryIndex = -1;
    static inline std::uint64_t _layerChanges = 0;
};

} // namespace Engine

#include "engine/core/transform.h"

namespace Engine {

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (int i = 0; i < ChildCount(); ++i)
        if (auto* found = ChildAt(i)->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& result, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(result);
    for (int i = 0; i < ChildCount(); ++i) ChildAt(i)->GetComponentsInChildren<T>(result, includeInactive);
}

template <typename T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (!includeInactive && !go->ActiveInHierarchy()) continue;
        if (auto* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInParent(std::vector<T*>& result, bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (!includeInactive && !go->ActiveInHierarchy()) continue;
        go->GetComponents(result);
    }
}

namespace internal {
const std::vector<GameObject*>& AllObjects();
}

// Calls `visit` with each live object in creation order; objects that are inactive in the
// hierarchy only when asked. Finds of several types share one walk this way: in a crowded
// scene each walk costs what the find does.
template <typename F> void ForEachObject(F&& visit, bool includeInactive = false) {
    for (GameObject* object : internal::AllObjects())
        if (object && (includeInactive || object->ActiveInHierarchy())) visit(*object);
}

// Components of type T on live objects, in the objects' creation order; objects that are
// inactive in the hierarchy only when asked.
template <typename T> T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* object : internal::AllObjects())
        if (object && (includeInactive || object->ActiveInHierarchy()))
            if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
}

template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> result;
    ForEachObject([&result](const GameObject& object) { object.GetComponents(result); }, includeInactive);
    return result;
}

template <typename T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <typename T> void Component::GetComponents(std::vector<T*>& result) const {
    _gameObject->GetComponents(result);
}

} // namespace Engine
