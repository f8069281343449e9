#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

class Object;

namespace internal {
struct RuntimeState;
// Shared by an object and every weak reference to it; cleared when the object is destroyed.
struct Lifeline {
    Object* target = nullptr;
};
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
    bool IsDestroyed() const { return !_lifeline || _lifeline->target == nullptr; }
    bool IsMarkedForDestruction() const { return _markedForDestruction; }

    // Marks for destruction at the end of the frame (or after `delaySeconds` of game time).
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(Object* object);

    const std::shared_ptr<internal::Lifeline>& Lifeline() const { return _lifeline; }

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
    std::shared_ptr<internal::Lifeline> _lifeline;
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
        if (target && !static_cast<const Object*>(target)->IsDestroyed()) {
            _lifeline = static_cast<const Object*>(target)->Lifeline();
            _target = target;
        } else {
            _lifeline.reset();
            _target = nullptr;
        }
    }

    T* Get() const { return _lifeline && _lifeline->target ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }

    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Weak& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Weak& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::shared_ptr<internal::Lifeline> _lifeline;
    T* _target = nullptr;
};

} // namespace Engine
