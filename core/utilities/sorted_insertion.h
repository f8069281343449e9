#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Sorted insertion into a list already ordered by the same comparison. A comparison is
// called as compare(element of the list, item) and is negative when the element orders first.
struct ListExt {
    template <typename T> static void AddSorted(std::vector<T>& list, T item) {
        Insert(list, std::move(item), OwnOrder{}, false);
    }
    template <typename T, typename Comparer> static void AddSorted(std::vector<T>& list, T item, Comparer&& comparer) {
        Insert(list, std::move(item), comparer, false);
    }

    // Leaves the list unchanged when the search finds an equal element between the ends; an
    // item equal to the last element is still appended, one equal to the first still goes in
    // front of it.
    template <typename T> static void AddSortedUnique(std::vector<T>& list, T item) {
        Insert(list, std::move(item), OwnOrder{}, true);
    }
    template <typename T, typename Comparer>
    static void AddSortedUnique(std::vector<T>& list, T item, Comparer&& comparer) {
        Insert(list, std::move(item), comparer, true);
    }

private:
    struct OwnOrder {
        template <typename T> int operator()(const T& a, const T& b) const { return a < b ? -1 : (b < a ? 1 : 0); }
    };

    template <typename T, typename Comparer>
    static void Insert(std::vector<T>& list, T&& item, Comparer&& compare, bool unique) {
        if (list.empty() || compare(list.back(), item) <= 0) {
            list.push_back(std::move(item));
            return;
        }
        if (compare(list.front(), item) < 0) {
            const std::ptrdiff_t found = BinarySearch(list, item, compare);
            if (found >= 0 && unique) return;
            const std::ptrdiff_t at = found >= 0 ? found : ~found;
            list.insert(list.begin() + at, std::move(item));
            return;
        }
        list.insert(list.begin(), std::move(item));
    }

    // The index of an element comparing equal, or the complement of the first index after it.
    template <typename T, typename Comparer>
    static std::ptrdiff_t BinarySearch(const std::vector<T>& list, const T& item, Comparer&& compare) {
        std::ptrdiff_t low = 0;
        std::ptrdiff_t high = static_cast<std::ptrdiff_t>(list.size()) - 1;
        while (low <= high) {
            const std::ptrdiff_t middle = low + ((high - low) >> 1);
            const auto order = compare(list[static_cast<std::size_t>(middle)], item);
            if (order == 0) return middle;
            if (order < 0)
                low = middle + 1;
            else
                high = middle - 1;
        }
        return ~low;
    }
};
