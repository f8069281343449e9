#pragma once

#include "core/utilities/enum_helpers.h"

#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Veltra::Utilities {

// A display name for a flags value: "Nothing", "Everything" (all bits, or any negative value),
// "Mixed" for several flags, else the flag's own name from EnumNames<T> (empty when it has none).
struct FlagsExtensions {
    template <typename T> static std::string GetName(T value) {
        static_assert(std::is_enum_v<T>);
        const auto bits = static_cast<std::int32_t>(value);
        if (bits < 0) return "Everything";
        if (bits == 0) return "Nothing";
        if (std::popcount(static_cast<std::uint32_t>(bits)) > 1) return "Mixed";
        for (const auto& [name, entry] : EnumNames<T>::entries)
            if (entry == value) return std::string(name);
        return {};
    }
};

} // namespace Veltra::Utilities
