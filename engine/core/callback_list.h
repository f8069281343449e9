#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// An event: callbacks run in the order they were added. Adding or removing during
// Invoke is safe; a callback added during Invoke runs from the next Invoke on.
template <typename... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    using Token = std::uint64_t;

    CallbackList() = default;
    CallbackList(const CallbackList& other) { *this = other; }
    CallbackList& operator=(const CallbackList& other) {
        if (this == &other) return *this;
        std::vector<std::unique_ptr<Entry>> copied;
        copied.reserve(other._entries.size());
        for (const auto& entry : other._entries) copied.push_back(std::make_unique<Entry>(*entry));
        _entries = std::move(copied);
        _nextToken = other._nextToken;
        _depth = other._depth;
        _dirty = other._dirty;
        return *this;
    }
    CallbackList(CallbackList&&) noexcept = default;
    CallbackList& operator=(CallbackList&&) noexcept = default;

    Token Add(Callback callback) {
        Token token = ++_nextToken;
        _entries.push_back(std::make_unique<Entry>(Entry{token, std::move(callback)}));
        return token;
    }

    void Remove(Token token) {
        for (auto& entry : _entries)
            if (entry->token == token) {
                entry->token = 0;
                _dirty = true;
            }
        if (_depth == 0) Compact();
    }

    void Clear() {
        for (auto& entry : _entries) entry->token = 0;
        _dirty = true;
        if (_depth == 0) Compact();
    }

    void Invoke(Args... args) {
        ++_depth;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Held by pointer: entries added meanwhile never move this one; removed ones stay
            // until Compact.
            Entry& entry = *_entries[i];
            if (entry.token == 0) continue;
            entry.callback(args...);
        }
        if (--_depth == 0 && _dirty) Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : _entries)
            if (entry->token != 0) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Token token;
        Callback callback;
    };

    void Compact() {
        std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->token == 0; });
        _dirty = false;
    }

    // Nothing is allocated for a list nobody listens to: most components' lists stay empty.
    std::vector<std::unique_ptr<Entry>> _entries;
    Token _nextToken = 0;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace Engine
