#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine {

class Object;

namespace internal {
struct RuntimeState;
// Shared by an object and every weak reference to it; cleared when the object is destroyed.
// The object holds one count while it lives, each reference one more; the count is atomic as a
// reference may be dropped on another thread.
struct Lifeline {
    Object* target = nullptr;
    std::atomic<std::uint32_t> holders{1};
};

// One count on a lifeline: what a weak reference keeps.
class LifelineRef {
public:
    LifelineRef() = default;
    // Adopts a count the caller already took.
    static LifelineRef Adopt(Lifeline* lifeline) {
        LifelineRef ref;
        ref._lifeline = lifeline;
        return ref;
    }
    LifelineRef(const LifelineRef& other) : _lifeline(other._lifeline) {
        if (_lifeline) _lifeline->holders.fetch_add(1, std::memory_order_relaxed);
    }
    LifelineRef(LifelineRef&& other) noexcept : _lifeline(std::exchange(other._lifeline, nullptr)) {}
    LifelineRef& operator=(LifelineRef other) noexcept {
        std::swap(_lifeline, other._lifeline);
        return *this;
    }
    ~LifelineRef() { Drop(_lifeline); }

    void reset() { Drop(std::exchange(_lifeline, nullptr)); }
    Lifeline* get() const { return _lifeline; }
    Lifeline* operator->() const { return _lifeline; }
    explicit operator bool() const { return _lifeline != nullptr; }

    static void Drop(Lifeline* lifeline) {
        if (lifeline && lifeline->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete lifeline;
    }

private:
    Lifeline* _lifeline = nullptr;
};

// Logs that a type whose Object base does not start it cannot be weakly referenced; none it is.
void RefuseWeakTarget(LifelineRef& lifeline);
} // namespace internal

// Base of everything the engine owns: scene objects, components, assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return _name; }
    virtual void SetName(std::string_view name) { _name = name; }
    // Never reused within a process.
    std::int64_t GetInstanceID() const { return _instanceId; }

    // Live until destroyed; Destroy only marks, the object goes at the end of the frame.
    bool IsDestroyed() const { return _lifeline->target == nullptr; }
    bool IsMarkedForDestruction() const { return _markedForDestruction; }

    // Marks for destruction at the end of the frame (or after `delaySeconds` of game time).
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // Destroys at once, also from a hook of the object itself or of one below it: the hooks
    // have run, references test as none and finds miss it when this returns. Only the memory
    // waits until no hook is running.
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(Object* object);

    // A new count on the object's lifeline.
    internal::LifelineRef Lifeline() const {
        _lifeline->holders.fetch_add(1, std::memory_order_relaxed);
        return internal::LifelineRef::Adopt(_lifeline);
    }

protected:
    // A copy is a new object: same name, its own identity (clones of data assets).
    Object(const Object& other);

    // Called by owners just before the memory goes: every weak reference tests as none from here.
    void CutLifeline();
    virtual void DestroyNow() = 0;
    virtual void MarkForDestruction();
    virtual void KeepAcrossLoads();

private:
    friend class Runtime;
    friend struct internal::RuntimeState;
    std::string _name;
    std::int64_t _instanceId;
    internal::Lifeline* _lifeline;
    bool _markedForDestruction = false;
};

// A reference that tests as none once its target is destroyed.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Weak<U>& other) : Weak(other.Get()) {}

    Weak& operator=(T* target) {
        Reset(target);
        return *this;
    }

    void Reset(T* target = nullptr) {
        const Object* object = target;
        if (!target || object->IsDestroyed())
            _lifeline.reset();
        else if (static_cast<const void*>(object) != static_cast<const void*>(target))
            internal::RefuseWeakTarget(_lifeline);
        else
            _lifeline = object->Lifeline();
    }

    // The lifeline keeps the object's own address, which Reset made sure is its T's too: so
    // the target comes back without T being complete where this is called.
    T* Get() const { return _lifeline ? static_cast<T*>(static_cast<void*>(_lifeline->target)) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }

    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Weak& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Weak& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    internal::LifelineRef _lifeline;
};

} // namespace Engine
