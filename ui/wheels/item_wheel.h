#pragma once

// One cyclic wheel of entries: the entry at `currentIndex` stands in the centre pile, and any
// pile offset wraps around the list. An entry may be none (the gap a filling wheel begins on).
// A wheel without entries has nothing to show: GetData answers none and ChangeIndex does nothing.

#include "engine/core/object.h"

#include <cstdint>
#include <vector>

namespace Veltra::UI {

// Stored as an int; the values are data.
enum class ClockwiseMotion : std::int32_t {
    // Items move to the next higher offset; the current index decreases; the new item enters left.
    CounterClockwise = 0,
    // Items move to the next lower offset; the current index increases; the new item enters right.
    Clockwise = 1,
};

inline const char* ToString(ClockwiseMotion direction) {
    return direction == ClockwiseMotion::Clockwise ? "Clockwise" : "CounterClockwise";
}

template <class T> class ItemWheel {
public:
    std::vector<Engine::Weak<T>> allData;
    int currentIndex = 0;

    ItemWheel() = default;
    // With `addEmpty` a none entry goes in front, so a fresh wheel starts on it.
    ItemWheel(std::vector<Engine::Weak<T>> data, bool addEmpty) : allData(std::move(data)) {
        if (addEmpty) allData.insert(allData.begin(), Engine::Weak<T>());
    }

    int Count() const { return static_cast<int>(allData.size()); }

    T* GetData(int offsetFromCurrentIndex) const {
        if (allData.empty()) return nullptr;
        return allData[static_cast<std::size_t>(Wrap(currentIndex + offsetFromCurrentIndex))].Get();
    }

    void ChangeIndex(ClockwiseMotion direction) {
        if (allData.empty()) return;
        currentIndex = Wrap(currentIndex + (direction == ClockwiseMotion::Clockwise ? 1 : -1));
    }

    // The first entry equal to `data` (none matches the empty entry); -1 when absent.
    int IndexOf(const T* data) const {
        for (std::size_t i = 0; i < allData.size(); ++i)
            if (allData[i].Get() == data) return static_cast<int>(i);
        return -1;
    }

private:
    int Wrap(int index) const {
        const int count = Count();
        const int remainder = index % count;
        return remainder < 0 ? remainder + count : remainder;
    }
};

} // namespace Veltra::UI
