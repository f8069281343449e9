#pragma once

#include "engine/core/object.h"
#include "engine/math/color.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Engine {

enum class VariableType { Null, Int, Float, Bool, String, Color, Object };

// One graph variable's value. Objects are held weakly: a destroyed one reads as none.
using VariableValue = std::variant<std::monostate, int, float, bool, std::string, Color, Weak<Object>>;

VariableType TypeOf(const VariableValue& value);
// "Null", "Int", "Float", "Bool", "String", "Color", "Object".
std::string_view VariableTypeName(VariableType type);
// No value, or an object reference whose target is none.
bool IsNullValue(const VariableValue& value);

template <typename T> struct IsWeak : std::false_type {};
template <typename T> struct IsWeak<Weak<T>> : std::true_type {};

// The value that `value` stands for: integers as int, floating point as float, text as string,
// engine objects as a weak reference.
template <typename T> VariableValue ToVariableValue(T&& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, VariableValue>) {
        return std::forward<T>(value);
    } else if constexpr (std::is_same_v<D, bool>) {
        return value;
    } else if constexpr (std::is_integral_v<D>) {
        return static_cast<int>(value);
    } else if constexpr (std::is_floating_point_v<D>) {
        return static_cast<float>(value);
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<D, Color>) {
        return value;
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return Weak<Object>();
    } else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>) {
        return Weak<Object>(const_cast<Object*>(static_cast<const Object*>(value)));
    } else if constexpr (IsWeak<D>::value) {
        return Weak<Object>(value.Get());
    } else {
        static_assert(!sizeof(D*), "not a type graph variables hold");
    }
}

namespace internal {
void ReportWrongType(std::string_view name, const VariableValue& value, std::string_view wanted);
}

// Reads `value` as T: the same type, an int as a float, or an object reference (or none) as a
// pointer to an engine object type. Anything else logs an error (naming `name`) and gives T{}.
template <typename T> T VariableAs(const VariableValue& value, std::string_view name) {
    if constexpr (std::is_same_v<T, VariableValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        if (const float* f = std::get_if<float>(&value)) return *f;
        if (const int* i = std::get_if<int>(&value)) return static_cast<float>(*i);
        internal::ReportWrongType(name, value, "Float");
        return 0.0f;
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        if (std::holds_alternative<std::monostate>(value)) return nullptr;
        if (const Weak<Object>* weak = std::get_if<Weak<Object>>(&value)) return dynamic_cast<T>(weak->Get());
        internal::ReportWrongType(name, value, "Object");
        return nullptr;
    } else {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                          std::is_same_v<T, Color>,
                      "not a type graph variables hold");
        if (const T* held = std::get_if<T>(&value)) return *held;
        constexpr std::string_view wanted = std::is_same_v<T, int>           ? "Int"
                                            : std::is_same_v<T, bool>        ? "Bool"
                                            : std::is_same_v<T, std::string> ? "String"
                                                                             : "Color";
        internal::ReportWrongType(name, value, wanted);
        return T{};
    }
}

} // namespace Engine
