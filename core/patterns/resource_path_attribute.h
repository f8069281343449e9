#pragma once

#include "engine/assets/type_registry.h"

#include <string>
#include <vector>

namespace Veltra::Patterns {

// Placed on a type by specialising for exactly that type, so a subclass never inherits it:
//   template <> struct ResourcePathAttribute<UpdateController> { static constexpr const char* Path = "UpdateController"; };
template <typename T>
struct ResourcePathAttribute {
    static constexpr const char* Path = nullptr;
};

// The built-in resource folders that hold every definition of a collection type.
template <typename T>
struct AssetPathsAttribute {
    static std::vector<std::string> AssetPaths() { return {}; }
};

// T's resource path: its attribute's, else its full name followed by "_Data".
template <typename T> std::string ResourcePathOf() {
    if constexpr (ResourcePathAttribute<T>::Path != nullptr) return ResourcePathAttribute<T>::Path;
    else return Engine::Types::FullName<T>() + "_Data";
}

} // namespace Veltra::Patterns
