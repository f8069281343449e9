#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace Engine {

// An event: callbacks run in the order they were added. Adding or removing during
// Invoke is safe; a callback added during Invoke runs from the next Invoke on.
template <typename... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Callback callback) {
        Token token = ++_nextToken;
        _entries.push_back({token, std::move(callback)});
        return token;
    }

    void Remove(Token token) {
        for (auto& entry : _entries)
            if (entry.token == token) {
                entry.token = 0;
                _dirty = true;
            }
        if (_depth == 0) Compact();
    }

    void Clear() {
        for (auto& entry : _entries) entry.token = 0;
        _dirty = true;
        if (_depth == 0) Compact();
    }

    void Invoke(Args... args) {
        ++_depth;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_entries[i].token == 0) continue;
            // deque: entries added meanwhile never move this one; removed ones stay until Compact.
            _entries[i].callback(args...);
        }
        if (--_depth == 0 && _dirty) Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : _entries)
            if (entry.token != 0) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Token token;
        Callback callback;
    };

    void Compact() {
        std::erase_if(_entries, [](const Entry& e) { return e.token == 0; });
        _dirty = false;
    }

    std::deque<Entry> _entries;
    Token _nextToken = 0;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace Engine
