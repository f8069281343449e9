#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Veltra {

// Hands out integer handles for scene objects and resolves them back. Copies share one table,
// so a copy taken from the stack works on the scope itself. Handles are unique in the whole
// process and never reused; -1 means no handle.
class ObjectReferenceScope {
public:
    ObjectReferenceScope();

    // Names the scope and gives it a new empty table.
    void Initialize(std::string_view id);

    const std::string& ID() const { return _id; }
    int ReferenceCount() const { return static_cast<int>(_table->refs.size()); }
    // In the order they were given.
    std::vector<int> Handles() const;

    // The object's handle in this scope, given on its first add; -1 for none.
    int AddReference(Engine::GameObject* sceneObject);
    // The handle of a live object with exactly this name, or -1.
    int FindReference(std::string_view name) const;
    // None for an unknown handle; a handle whose object is gone is logged and forgotten.
    Engine::GameObject* GetObject(int handle);

private:
    struct Table {
        std::map<int, Engine::Weak<Engine::GameObject>> refs;
        std::unordered_set<std::int64_t> objects; // instance ids of every object given a handle
    };

    std::string _id;
    std::shared_ptr<Table> _table;
    static inline int _nextHandle = 0;
};

} // namespace Veltra
