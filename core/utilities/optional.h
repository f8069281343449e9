#pragma once

#include <utility>

namespace Veltra {

// A value that carries its own on/off flag. Made from a value it is on; a default one is off.
template <typename T>
class Optional {
public:
    Optional() = default;
    explicit Optional(T initialValue) : enabled(true), value(std::move(initialValue)) {}

    bool Enabled() const { return enabled; }
    const T& Value() const { return value; }

private:
    bool enabled = false;
    T value{};
};

} // namespace Veltra
