/*
 * Maps integer handles to weakly held scene objects, so a handle does not keep its object alive.
 * AddReference fills both the handle map and the set of instance ids, and GetObject drops a handle
 * when it finds its object gone. Handles come from one counter shared by all scopes, starting at
 * 0, so 0 is a valid handle.
 */
#include "core/references/object_reference_scope.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace Veltra {

// The table exists from the start, so the other methods can use it before Initialize.
ObjectReferenceScope::ObjectReferenceScope() : _table(std::make_shared<Table>()) {}

void ObjectReferenceScope::Initialize(std::string_view id) {
    _id = id;
    // Replaces the table rather than clearing it, so copies taken earlier keep the old one and its
    // handles.
    _table = std::make_shared<Table>();
}

std::vector<int> ObjectReferenceScope::Handles() const {
    std::vector<int> handles;
    handles.reserve(_table->refs.size());
    for (const auto& entry : _table->refs) handles.push_back(entry.first);
    return handles;
}

int ObjectReferenceScope::AddReference(Engine::GameObject* sceneObject) {
    if (!sceneObject || sceneObject->IsDestroyed()) {
        Engine::Debug::LogError("[ObjectReferenceScope] cannot add a reference to no object.");
        return -1;
    }
    // The id set tells a new object from a known one without walking the map; only a known one
    // needs the search for its handle.
    if (_table->objects.contains(sceneObject->GetInstanceID())) {
        for (const auto& [handle, object] : _table->refs)
            if (object.Get() == sceneObject) return handle;
        return -1;
    }
    const int handle = _nextHandle++;
    _table->refs.emplace(handle, sceneObject);
    _table->objects.insert(sceneObject->GetInstanceID());
    return handle;
}

int ObjectReferenceScope::FindReference(std::string_view name) const {
    // Handles are walked in ascending order, so among objects of the same name the earliest added
    // wins. Dead objects are passed over but stay in the map.
    for (const auto& [handle, object] : _table->refs)
        if (const Engine::GameObject* live = object.Get(); live && live->GetName() == name) return handle;
    return -1;
}

Engine::GameObject* ObjectReferenceScope::GetObject(int handle) {
    auto entry = _table->refs.find(handle);
    if (entry == _table->refs.end()) return nullptr;
    if (Engine::GameObject* object = entry->second.Get()) return object;
    Engine::Debug::Log(
        Engine::format("[ObjectReferenceScope] object for handle {0} no longer exists; removing reference.", handle));
    _table->refs.erase(entry);
    return nullptr;
}

} // namespace Veltra
