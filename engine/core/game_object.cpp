/*
 * Creates, activates, finds and destroys the objects of the scene tree. Ownership runs downwards:
 * a scene's root list or a parent's child list owns an object, and the object owns its components,
 * the transform included. The runtime state keeps the registry that searches walk, runs the
 * component hooks and takes over destroyed objects. Create registers and places an object, Attach
 * then adds components, and DestroyNow flags a whole subtree before the first hook runs, so that
 * nested calls see it is on its way out.
 */
#include "engine/core/game_object.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime_state.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace Engine {

GameObject::GameObject(Token) {
    // The transform is set up by hand instead of through Attach, so ComponentsAdded does not count
    // it and nothing tries to activate it.
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    _transform->_gameObject = this;
    // A transform has no hooks of its own.
    _transform->_created = true;
    _transform->_started = true;
    for (bool& unused : _transform->_hookUnused) unused = true;
    _transform->_typeSlot = TypeSlotOf(*_transform);
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

// The returned pointer does not own the object: ownership moves into the parent's child list or a
// scene's root list.
GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    auto& state = internal::State();
    auto object = std::make_unique<GameObject>(Token{});
    GameObject* raw = object.get();
    raw->SetName(name);
    raw->_transform->ShareName(*raw);
    state.AddToRegistry(raw);
    // While a build runs, the object is queued and flagged; the flag makes Attach store components
    // without activating them.
    if (state.buildDepth > 0) {
        raw->_awaitingBuild = true;
        state.buildPending.emplace_back(raw);
    }
    // An object being destroyed takes no new children: they would go with it unseen.
    if (parent && !parent->IsDestroyed() && !parent->GetGameObject()->_destroying) {
        raw->_sceneHandle = parent->GetGameObject()->_sceneHandle;
        raw->_transform->_parent = parent;
        parent->_children.push_back(std::move(object));
        // A child created below an inactive parent starts out inactive in the hierarchy, whatever
        // its own flag says.
        raw->_activeInHierarchy = parent->GetGameObject()->ActiveInHierarchy();
    } else {
        // A root goes to the scene being built, else to the active scene, else to the kept one.
        internal::SceneData* scene = state.FindScene(state.buildingScene);
        if (!scene) scene = state.ActiveSceneData();
        if (!scene) scene = state.KeptScene();
        raw->_sceneHandle = scene->handle;
        scene->roots.push_back(std::move(object));
    }
    return raw;
}

int GameObject::ChildCount() const { return _transform->ChildCount(); }

GameObject* GameObject::ChildAt(int index) const {
    Transform* child = _transform->GetChild(index);
    return child ? child->GetGameObject() : nullptr;
}

GameObject* GameObject::ParentObject() const {
    Transform* parent = _transform->Parent();
    return parent ? parent->GetGameObject() : nullptr;
}

Scene GameObject::GetScene() const { return Scene(_sceneHandle); }

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroying) return;
    _activeSelf = active;
    if (auto* state = internal::TryState()) state->SetHierarchyActive(this);
}

void GameObject::RefreshActiveInHierarchy() {
    if (auto* state = internal::TryState()) state->SetHierarchyActive(this);
}

namespace {
std::atomic<std::uint64_t> gComponentsAdded{0};
}

// Type facts hold for the whole process, so the numbers do too.
std::uint16_t GameObject::TypeSlotOf(const Component& component) {
    // Types are numbered from 1 in the order they are first seen, as size() already counts the new
    // entry. From the 65535th type on the number stays 0, which means no slot.
    static std::unordered_map<std::type_index, std::uint16_t> slots;
    static const std::type_info* lastType = nullptr;
    static std::uint16_t lastSlot = 0;
    const std::type_info& type = typeid(component);
    // Runs of the same type skip the map. Should one type have two type_info addresses, this test
    // just misses and the map still finds the same number.
    if (lastType == &type) return lastSlot;
    auto [at, added] = slots.try_emplace(std::type_index(type), std::uint16_t{0});
    if (added && slots.size() < 0xffff) at->second = static_cast<std::uint16_t>(slots.size());
    lastType = &type;
    lastSlot = at->second;
    return lastSlot;
}

// Tags hold for the whole process like type facts; the set only grows by new texts.
const std::string& GameObject::InternTag(std::string_view tag) {
    static std::mutex guard;
    // The set is never freed and its nodes do not move when it grows, so a returned reference
    // stays valid until the process ends. std::less<> lets a string_view be looked up without
    // building a string.
    static auto* const tags = new std::set<std::string, std::less<>>();
    std::lock_guard lock(guard);
    auto at = tags->find(tag);
    if (at == tags->end()) at = tags->emplace(tag).first;
    return *at;
}

// Relaxed order is enough for a plain count; it says nothing about whether other data written by
// the adding thread is visible yet.
std::uint64_t GameObject::ComponentsAdded() { return gComponentsAdded.load(std::memory_order_relaxed); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    gComponentsAdded.fetch_add(1, std::memory_order_relaxed);
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_typeSlot = TypeSlotOf(*raw);
    raw->ShareName(*this);
    _components.push_back(std::move(component));
    // Activation comes last, when the component already has its object, type slot and place in the
    // list, as a hook may look for it there.
    if (_awaitingBuild || !_activeInHierarchy || _destroying) return;
    if (auto* state = internal::TryState()) state->ActivateComponent(raw);
}

void GameObject::DestroyComponentNow(Component* c) {
    auto& state = internal::State();
    // Set before any hook runs, so that a hook destroying the same component again returns at once
    // from Component::DestroyNow.
    c->_destroying = true;
    state.EndComponent(c);
    state.FinishComponent(c);
    c->CutLifeline();
    if (_destroying) return; // goes with its object, whose destruction is under way
    // Searched only now: the hooks above may have added or removed components, so an earlier
    // position could be stale.
    auto it = std::find_if(_components.begin(), _components.end(), [c](auto& p) { return p.get() == c; });
    if (it == _components.end()) return;
    // Moved out before the erase, which would otherwise delete the component; Release then decides
    // when the memory goes.
    std::unique_ptr<Object> owned = std::move(*it);
    _components.erase(it);
    state.Release(std::move(owned));
}

namespace {
// Puts each object before its children: A with children B and C, and D below B, gives A, B, D, C.
// Read backwards, the list has children before their parents, which DestroyNow relies on.
void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    Transform* t = object->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) CollectSubtree(t->GetChild(i)->GetGameObject(), out);
}
} // namespace

// Everything a caller can see happens before this returns, also from a hook of the object or
// of one below it; only the memory waits while a hook runs, as that hook may still use it.
void GameObject::DestroyNow() {
    if (_destroying) return;
    auto& state = internal::State();
    std::vector<GameObject*> subtree;
    CollectSubtree(this, subtree);
    // The whole subtree is flagged first. From here on, hooks cannot place new children below it,
    // components they attach are not activated, and destroying one of its objects again does
    // nothing.
    for (GameObject* object : subtree) object->_destroying = true;

    // Disable hooks root down, then destruction hooks children first. Hooks may add
    // components meanwhile, so the lists are walked by index.
    for (GameObject* object : subtree) {
        for (std::size_t i = 0; i < object->_components.size(); ++i) state.EndComponent(object->_components[i].get());
        // Cleared only after the object's own components were ended, and before the objects
        // further down the list have their turn.
        object->_activeInHierarchy = false;
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* object = *it;
        for (std::size_t i = 0; i < object->_components.size(); ++i) state.FinishComponent(object->_components[i].get());
    }
    // Lifelines are cut in a pass of their own, after the last destruction hook of the subtree has
    // run.
    for (GameObject* object : subtree) {
        state.RemoveFromRegistry(object);
        for (auto& c : object->_components) c->CutLifeline();
        object->CutLifeline();
    }
    // Taking the root out of its parent or scene takes the whole subtree.
    std::unique_ptr<GameObject> owned = _transform->TakeFromSiblings();
    // This object is still alive here because `owned` holds it; Release takes it over with
    // everything below.
    _transform->_parent = nullptr;
    state.Release(std::move(owned));
}

void GameObject::KeepAcrossLoads() {
    if (_transform->Parent()) {
        Debug::LogWarning("[GameObject] only root objects can be kept across scene loads");
        return;
    }
    auto& state = internal::State();
    internal::SceneData* kept = state.KeptScene();
    if (_sceneHandle == kept->handle) return;
    std::unique_ptr<GameObject> owned = _transform->TakeFromSiblings();
    if (!owned) return;
    // The kept scene's root list takes ownership first; then the handles of the whole subtree are
    // changed, so that GetScene agrees for the children too.
    kept->roots.push_back(std::move(owned));
    _transform->SetSceneOfSubtree(kept->handle);
}

GameObject* GameObject::Find(std::string_view name) {
    auto* state = internal::TryState();
    if (!state) return nullptr;
    // The registry may hold null entries, hence the first test. With several objects of one name,
    // the first in registry order wins; inactive ones are never found.
    for (GameObject* object : state->registry)
        if (object && object->ActiveInHierarchy() && object->GetName() == name) return object;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto* state = internal::TryState();
    if (!state) return nullptr;
    for (GameObject* object : state->registry)
        if (object && object->ActiveInHierarchy() && object->CompareTag(tag)) return object;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> result;
    auto* state = internal::TryState();
    if (!state) return result;
    for (GameObject* object : state->registry)
        if (object && object->ActiveInHierarchy() && object->CompareTag(tag)) result.push_back(object);
    return result;
}

namespace internal {
// Hands out the live registry, not a copy: entries can be null, and the list may change when
// objects are created or destroyed during a walk. Without a runtime, callers get a shared empty
// list.
const std::vector<GameObject*>& AllObjects() {
    static const std::vector<GameObject*> empty;
    auto* state = TryState();
    return state ? state->registry : empty;
}
} // namespace internal

} // namespace Engine
