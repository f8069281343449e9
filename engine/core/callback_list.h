#pragma once

#include <cstdint>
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

    CallbackList() = default;
    CallbackList(const CallbackList& other) { *this = other; }
    CallbackList& operator=(const CallbackList& other) {
        if (this == &other) return *this;
        CallbackList copied;
        if (Entry* last = other._last)
            for (Entry* entry = last->next;; entry = entry->next) {
                copied.Append(new Entry{entry->callback, nullptr, entry->token});
                if (entry == last) break;
            }
        FreeAll();
        _last = std::exchange(copied._last, nullptr);
        _nextToken = other._nextToken;
        _depth = other._depth;
        _dirty = other._dirty;
        return *this;
    }
    CallbackList(CallbackList&& other) noexcept
        : _last(std::exchange(other._last, nullptr)), _nextToken(other._nextToken), _depth(other._depth),
          _dirty(other._dirty) {}
    CallbackList& operator=(CallbackList&& other) noexcept {
        if (this == &other) return *this;
        FreeAll();
        _last = std::exchange(other._last, nullptr);
        _nextToken = other._nextToken;
        _depth = other._depth;
        _dirty = other._dirty;
        return *this;
    }
    ~CallbackList() { FreeAll(); }

    Token Add(Callback callback) {
        Token token = ++_nextToken;
        Append(new Entry{std::move(callback), nullptr, token});
        return token;
    }

    void Remove(Token token) {
        ForEach([this, token](Entry& entry) {
            if (entry.token == token) {
                entry.token = 0;
                _dirty = true;
            }
        });
        if (_depth == 0) Compact();
    }

    void Clear() {
        ForEach([](Entry& entry) { entry.token = 0; });
        _dirty = true;
        if (_depth == 0) Compact();
    }

    void Invoke(Args... args) {
        if (!_last) return;
        ++_depth;
        // Entries stay where they are until Compact; those added meanwhile come after `last`.
        Entry* const last = _last;
        for (Entry* entry = last->next;; entry = entry->next) {
            if (entry->token != 0) entry->callback(args...);
            if (entry == last) break;
        }
        if (--_depth == 0 && _dirty) Compact();
    }

    // For event types that hold a listener of their own: runs `lead` with the arguments as the
    // first entry would run, so that what it adds waits for the next Invoke too.
    template <typename Lead> void InvokeLed(Lead&& lead, Args... args) {
        ++_depth;
        // Both ends are read first: what `lead` adds goes in between them.
        Entry* const last = _last;
        Entry* const first = last ? last->next : nullptr;
        lead(args...);
        if (first)
            for (Entry* entry = first;; entry = entry->next) {
                if (entry->token != 0) entry->callback(args...);
                if (entry == last) break;
            }
        if (--_depth == 0 && _dirty) Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        ForEach([&n](const Entry& entry) {
            if (entry.token != 0) ++n;
        });
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Callback callback;
        Entry* next;
        Token token;
    };

    // A ring: _last->next is the first entry. Held by pointer, so that a list nobody listens
    // to (most components' lists) is small and allocates nothing.
    void Append(Entry* entry) {
        if (_last) {
            entry->next = _last->next;
            _last->next = entry;
        } else {
            entry->next = entry;
        }
        _last = entry;
    }

    template <typename F> void ForEach(F&& f) const {
        if (Entry* last = _last)
            for (Entry* entry = last->next;; entry = entry->next) {
                f(*entry);
                if (entry == last) break;
            }
    }

    void Compact() {
        _dirty = false;
        if (!_last) return;
        Entry* previous = _last;
        Entry* entry = _last->next;
        for (bool done = false; !done; entry = previous->next) {
            done = entry == _last;
            if (entry->token != 0) {
                previous = entry;
                continue;
            }
            if (entry == previous) { // the only one left
                delete entry;
                _last = nullptr;
                return;
            }
            previous->next = entry->next;
            if (entry == _last) _last = previous;
            delete entry;
        }
    }

    void FreeAll() {
        if (!_last) return;
        Entry* entry = _last->next;
        _last->next = nullptr;
        while (entry) delete std::exchange(entry, entry->next);
        _last = nullptr;
    }

    Entry* _last = nullptr;
    std::uint32_t _nextToken = 0;
    std::uint16_t _depth = 0;
    bool _dirty = false;
};

} // namespace Engine
