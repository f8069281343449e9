#pragma once

#include <atomic>
#include <cstddef>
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

    // From slabs of blocks of this size: the system allocator would give each twice its size.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;
};

// The text of a name, shared by an object and the components that took it; never changed:
// a new name is a new block.
struct SharedName {
    std::atomic<std::uint32_t> holders{1};
    std::string text;
};

// One count on a block with an atomic `holders` (a lifeline or a name); the last one frees it.
template <typename Block> class Counted {
public:
    Counted() = default;
    // Adopts a count the caller already took.
    static Counted Adopt(Block* block) {
        Counted ref;
        ref._block = block;
        return ref;
    }
    Counted(const Counted& other) : _block(other._block) {
        if (_block) _block->holders.fetch_add(1, std::memory_order_relaxed);
    }
    Counted(Counted&& other) noexcept : _block(std::exchange(other._block, nullptr)) {}
    Counted& operator=(Counted other) noexcept {
        std::swap(_block, other._block);
        return *this;
    }
    ~Counted() { Drop(_block); }

    void reset() { Drop(std::exchange(_block, nullptr)); }
    Block* get() const { return _block; }
    Block* operator->() const { return _block; }
    explicit operator bool() const { return _block != nullptr; }

    static void Drop(Block* block) {
        if (block && block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
    }

private:
    Block* _block = nullptr;
};

// What a weak reference keeps.
using LifelineRef = Counted<Lifeline>;

// Logs that a type whose Object base does not start it cannot be weakly referenced; none it is.
void RefuseWeakTarget(LifelineRef& lifeline);
} // namespace internal

// Base of everything the engine owns: scene objects, components, assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return _name ? _name->text : EmptyName(); }
    virtual void SetName(std::string_view name);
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
    // Takes the name `other` has now without a copy of its text (components take their
    // object's); a later rename of either leaves the other's as it was.
    void ShareName(const Object& other) { _name = other._name; }

private:
    friend class Runtime;
    friend struct internal::RuntimeState;
    static const std::string& EmptyName();

    internal::Counted<internal::SharedName> _name;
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
