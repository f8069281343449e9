#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Veltra::Linq {

// The elements of a range whose key has not been seen before, produced as the range is walked.
// Each walk starts with no keys seen; the range must outlive the view.
template <std::ranges::view V, typename KeySelector>
class DistinctByView : public std::ranges::view_interface<DistinctByView<V, KeySelector>> {
    using Reference = std::ranges::range_reference_t<V>;
    using Key = std::remove_cvref_t<std::invoke_result_t<KeySelector&, Reference>>;

public:
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = std::ranges::range_value_t<V>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(DistinctByView* view, std::ranges::iterator_t<V> current) : _view(view), _current(std::move(current)) {
            SkipSeen();
        }

        Reference operator*() const { return *_current; }
        Iterator& operator++() {
            ++_current;
            SkipSeen();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.AtEnd(); }

    private:
        bool AtEnd() const { return _current == std::ranges::end(_view->_base); }
        void SkipSeen() {
            for (auto end = std::ranges::end(_view->_base); _current != end; ++_current)
                if (_seen.insert(std::invoke(_view->_keySelector, *_current)).second) return;
        }

        DistinctByView* _view = nullptr;
        std::ranges::iterator_t<V> _current{};
        std::unordered_set<Key> _seen;
    };

    DistinctByView(V base, KeySelector keySelector) : _base(std::move(base)), _keySelector(std::move(keySelector)) {}

    Iterator begin() { return Iterator(this, std::ranges::begin(_base)); }
    std::default_sentinel_t end() const { return {}; }

private:
    V _base;
    KeySelector _keySelector;
};

struct ListExtensions {
    template <std::ranges::viewable_range R, typename KeySelector>
    static auto DistinctBy(R&& source, KeySelector keySelector) {
        return DistinctByView<std::views::all_t<R>, KeySelector>(std::views::all(std::forward<R>(source)),
                                                                 std::move(keySelector));
    }

    // Sorts the list ascending by `comparison` (negative when the first orders first), or
    // reverses it when it is already in one order: repeated calls toggle the direction.
    template <typename T, typename Comparison> static void SortOrReverse(std::vector<T>& list, Comparison comparison) {
        int kept = 0;
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            const auto order = comparison(list[i], list[i + 1]);
            const int sign = order < 0 ? -1 : (order > 0 ? 1 : 0);
            if (sign == 0) continue;
            if (kept != 0 && sign != kept) {
                std::sort(list.begin(), list.end(), [&](const T& a, const T& b) { return comparison(a, b) < 0; });
                return;
            }
            kept = sign;
        }
        std::reverse(list.begin(), list.end());
    }
};

} // namespace Veltra::Linq
