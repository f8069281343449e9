#pragma once

#include "engine/core/object.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Veltra {

// What a notification carries besides its sender: nothing, an engine object (held weakly,
// so a handler that destroys it leaves the later handlers a none), or a plain value.
class NotificationArgument {
public:
    NotificationArgument() = default;
    NotificationArgument(std::nullptr_t) {}
    template <typename T>
        requires(std::is_base_of_v<Engine::Object, T> && !std::is_const_v<T>)
    NotificationArgument(T* object) : _object(static_cast<Engine::Object*>(object)) {}
    template <typename T>
        requires(!std::is_pointer_v<std::decay_t<T>> && !std::is_same_v<std::decay_t<T>, NotificationArgument> &&
                 !std::is_same_v<std::decay_t<T>, std::nullptr_t> &&
                 !std::is_base_of_v<Engine::Object, std::remove_cvref_t<T>>)
    NotificationArgument(T&& value) : _value(std::forward<T>(value)) {}

    // None also when the object it carried is gone.
    bool IsNone() const { return !_object && !_value.has_value(); }
    Engine::Object* GetObject() const { return _object.Get(); }
    template <typename T> T* GetObject() const { return dynamic_cast<T*>(_object.Get()); }
    // The carried value when it is exactly a T.
    template <typename T> const T* GetValue() const { return std::any_cast<T>(&_value); }

private:
    Engine::Weak<Engine::Object> _object;
    std::any _value;
};

namespace internal {
template <typename M> struct HandlerMethod;
template <typename C> struct HandlerMethod<void (C::*)(Engine::Object*, const NotificationArgument&)> {
    using Class = C;
};
template <typename C> struct HandlerMethod<void (C::*)(Engine::Object*, const NotificationArgument&) const> {
    using Class = C;
};
// Its address names one method; variables, unlike functions, are never folded together.
template <auto Method> inline constexpr char kMethodTag = 0;
} // namespace internal

// A method of an engine object bound to that object, which it holds weakly: once the object
// is destroyed the handler is none and calling it does nothing. Two handlers are equal when
// they bind the same method to the same object.
class NotificationHandler {
public:
    NotificationHandler() = default;

    // NotificationHandler::Bind<&Barn::OnRain>(barn)
    template <auto Method>
    static NotificationHandler Bind(typename internal::HandlerMethod<decltype(Method)>::Class* target) {
        using C = typename internal::HandlerMethod<decltype(Method)>::Class;
        static_assert(std::is_base_of_v<Engine::Object, C>, "notification handlers are methods of engine objects");
        NotificationHandler handler;
        if (!target || static_cast<const Engine::Object*>(target)->IsDestroyed()) return handler;
        handler._target = static_cast<Engine::Object*>(target);
        handler._targetId = static_cast<const Engine::Object*>(target)->GetInstanceID();
        handler._method = &internal::kMethodTag<Method>;
        handler._call = [](Engine::Object* object, Engine::Object* sender, const NotificationArgument& e) {
            (static_cast<C*>(object)->*Method)(sender, e);
        };
        return handler;
    }

    bool IsNone() const { return !_target; }
    Engine::Object* Target() const { return _target.Get(); }

    void Invoke(Engine::Object* sender, const NotificationArgument& e) const {
        if (Engine::Object* target = _target.Get()) _call(target, sender, e);
    }

    friend bool operator==(const NotificationHandler& a, const NotificationHandler& b) {
        return a._method == b._method && a._targetId == b._targetId;
    }

private:
    using Call = void (*)(Engine::Object* target, Engine::Object* sender, const NotificationArgument& e);

    Engine::Weak<Engine::Object> _target;
    // Instance ids are never reused, so a handler of a dead object never equals a new one's.
    std::int64_t _targetId = 0;
    const char* _method = nullptr;
    Call _call = nullptr;
};

} // namespace Veltra
