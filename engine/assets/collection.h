#pragma once

#include "engine/assets/asset.h"
#include "engine/core/component.h"
#include "engine/core/log.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Engine {

// What every collection asset answers, whatever its element type.
class CollectionBase : public Asset {
public:
    virtual int Count() const = 0;
};

// An ordered list asset. Members are held weakly where they are engine objects, so a
// member destroyed without leaving simply drops out.
template <typename T>
class ListCollection : public AssetType<ListCollection<T>, CollectionBase> {
public:
    static constexpr bool kWeak = std::is_base_of_v<Object, T>;
    using Slot = std::conditional_t<kWeak, Weak<T>, T*>;

    void Add(T* item) {
        Purge();
        _items.push_back(Slot(item));
    }
    bool Remove(T* item) {
        Purge();
        auto it = std::find_if(_items.begin(), _items.end(), [item](const Slot& s) { return Get(s) == item; });
        if (it == _items.end()) return false;
        _items.erase(it);
        return true;
    }
    bool Contains(const T* item) const {
        return std::any_of(_items.begin(), _items.end(), [item](const Slot& s) { return Get(s) == item; });
    }
    int Count() const override {
        return static_cast<int>(std::count_if(_items.begin(), _items.end(), [](const Slot& s) { return Get(s); }));
    }
    // Live members in order.
    std::vector<T*> Items() const {
        std::vector<T*> result;
        for (const Slot& s : _items)
            if (T* item = Get(s)) result.push_back(item);
        return result;
    }
    T* At(int index) const {
        int i = 0;
        for (const Slot& s : _items)
            if (T* item = Get(s); item && i++ == index) return item;
        return nullptr;
    }
    void Clear() { _items.clear(); }

protected:
    static T* Get(const Slot& s) {
        if constexpr (kWeak)
            return s.Get();
        else
            return s;
    }
    void Purge() {
        if constexpr (kWeak) std::erase_if(_items, [](const Slot& s) { return !s.Get(); });
    }
    std::vector<Slot> _items;
};

// A list of live components with one lookup: the first active and enabled member.
template <typename T>
class LiveCollection : public ListCollection<T> {
public:
    static_assert(std::is_base_of_v<Component, T>);

    std::unique_ptr<Asset> CloneAsset() const override { return std::make_unique<LiveCollection<T>>(*this); }

    // Returns the member found last time while it stays an active and enabled member, else the
    // first one in list order that is.
    T* FirstActiveAndEnabled() {
        if (T* last = _lastFound.Get(); last && last->IsActiveAndEnabled() && this->Contains(last)) return last;
        for (T* item : this->Items())
            if (item->IsActiveAndEnabled()) {
                _lastFound = item;
                return item;
            }
        _lastFound = nullptr;
        Debug::LogWarning("Could not find any active and enabled objects in this collection.");
        return nullptr;
    }

private:
    Weak<T> _lastFound;
};

} // namespace Engine
