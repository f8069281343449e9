/*
 * Pairs a value with a public on/off flag and gives the bool, int, float and string forms named
 * types of their own. The two members are independent: assigning the value does not switch it on,
 * and reading it does not check the flag, so callers test active themselves.
 */
#pragma once

#include <string>
#include <utility>

namespace Veltra::Utilities {

// ToggleProperty<> is the common base; ToggleProperty<T> an authored value with a switch that
// starts off.
template <typename T = void>
class ToggleProperty;

template <>
class ToggleProperty<void> {};

template <typename T>
class ToggleProperty : public ToggleProperty<void> {
public:
    // Explicit, so a plain T never turns into a property unnoticed; active stays false whatever
    // value is passed.
    explicit ToggleProperty(T value = T{}) : value(std::move(value)) {}

    bool active = false;
    T value;
};

class ToggleBoolProperty : public ToggleProperty<bool> {
public:
    explicit ToggleBoolProperty(bool value = false) : ToggleProperty<bool>(value) {}
};

class ToggleIntProperty : public ToggleProperty<int> {
public:
    explicit ToggleIntProperty(int value = 0) : ToggleProperty<int>(value) {}
};

class ToggleFloatProperty : public ToggleProperty<float> {
public:
    explicit ToggleFloatProperty(float value = 0.0f) : ToggleProperty<float>(value) {}
};

class ToggleStringProperty : public ToggleProperty<std::string> {
public:
    explicit ToggleStringProperty(std::string value = {}) : ToggleProperty<std::string>(std::move(value)) {}
};

} // namespace Veltra::Utilities
