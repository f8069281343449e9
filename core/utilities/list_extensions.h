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
template <std::ranges::range R, typename KeySelector> class DistinctByView {
    using Reference = std::ranges::range_reference_t<R>;
    using Key = std::remove_cvref_t<std::invoke_result_t<KeySelector&, Reference>>;

public:
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = std::ranges::range_value_t<R>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(DistinctByView* view, std::ranges::iterator_t<R> current) : _view(view), _current(std::move(current)) {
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
        bool AtEnd() const { return _current == std::ranges::end(*_view->_base); }
        void SkipSeen() {
            for (auto end = std::ranges::end(*_view->_base); _current != end; ++_current)
                if (_seen.insert(std::invoke(_view->_keySelector, *_current)).second) return;
        }

        DistinctByView* _view = nullptr;
        std::ranges::iterator_t<R> _current{};
        std::unordered_set<Key> _seen;
    };

    DistinctByView(R& base, KeySelector keySelector) : _base(&base), _keySelector(std::move(keySelector)) {}

    Iterator begin() { return Iterator(this, std::ranges::begin(*_base)); }
    std::default_sentinel_t end() const { return {}; }

private:
    R* _base;
    KeySelector _keySelector;
};

struct ListExtensions {
    // Over a range that is kept (not a temporary): the view walks it where it is.
    template <std::ranges::range R, typename KeySelector>
    static DistinctByView<R, KeySelector> DistinctBy(R& source, KeySelector keySelector) {
        return DistinctByView<R, KeySelector>(source, std::move(keySelector));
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
