#pragma once

#include "engine/core/log.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Veltra::Utilities {

// A stack of inactive objects, most recently released on top. The pool owns every object it
// creates and deletes them when it goes; the objects it hands out are the caller's to use
// until released.
template <typename T>
class ObjectPool {
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>);

public:
    using Action = std::function<void(T&)>;

    // Either action may be empty.
    explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    int countAll() const { return static_cast<int>(_created.size()); }
    int countActive() const { return countAll() - countInactive(); }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }

    T* Get() {
        T* element = nullptr;
        if (!m_Stack.empty()) {
            element = m_Stack.back();
            m_Stack.pop_back();
            _released.find(element)->second = false;
        } else {
            element = _created.emplace_back(std::make_unique<T>()).get();
            _released.emplace(element, false);
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return element;
    }

    // An object that is already in the pool is not taken twice, so two callers never get it.
    void Release(T* element) {
        auto entry = element ? _released.find(element) : _released.end();
        if (entry == _released.end()) {
            Engine::Debug::LogError("[ObjectPool] Trying to release an object that this pool did not create.");
            return;
        }
        if (entry->second) {
            Engine::Debug::LogError("Internal error. Trying to release object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        entry->second = true;
        m_Stack.push_back(element);
    }

private:
    std::vector<T*> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    std::vector<std::unique_ptr<T>> _created;
    // Whether each created object is in m_Stack; looked up only, never walked.
    std::unordered_map<const T*, bool> _released;
};

} // namespace Veltra::Utilities
