#pragma once

#include "engine/scripting/variable_value.h"

#include <array>
#include <string_view>
#include <utility>

namespace Engine {

class GameObject;

// The arguments a custom event was triggered with (none, one or two).
class CustomEventArgs {
public:
    CustomEventArgs(std::string_view name, const VariableValue* values, int count)
        : _name(name), _values(values), _count(count) {}

    std::string_view Name() const { return _name; }
    int Count() const { return _count; }
    // A missing argument reads as none.
    const VariableValue& operator[](int index) const;
    template <typename T> T Get(int index) const { return VariableAs<T>((*this)[index], _name); }

private:
    std::string_view _name;
    const VariableValue* _values;
    int _count;
};

// Custom events by name, delivered to the script machines on one object, in component order.
// Machines that are not active and enabled receive nothing; with no listener the event does
// nothing.
struct CustomEvent {
    static void Trigger(GameObject* target, std::string_view name) { TriggerValues(target, name, nullptr, 0); }
    template <typename A> static void Trigger(GameObject* target, std::string_view name, A&& first) {
        const VariableValue value = ToVariableValue(std::forward<A>(first));
        TriggerValues(target, name, &value, 1);
    }
    template <typename A, typename B>
    static void Trigger(GameObject* target, std::string_view name, A&& first, B&& second) {
        const std::array<VariableValue, 2> values{ToVariableValue(std::forward<A>(first)),
                                                  ToVariableValue(std::forward<B>(second))};
        TriggerValues(target, name, values.data(), 2);
    }

private:
    static void TriggerValues(GameObject* target, std::string_view name, const VariableValue* values, int count);
};

} // namespace Engine
