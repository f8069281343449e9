#pragma once

#include "engine/assets/type_registry.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

// The names of an enumeration's values, in declaration order. Specialise it beside each
// enumeration that is converted from text:
//   template <> struct EnumNames<Weather> {
//       static constexpr std::pair<std::string_view, Weather> entries[] = {{"None", Weather::None}, ...};
//   };
template <typename T>
struct EnumNames;

// Names to values of an enumeration, ignoring case.
template <typename T>
class EnumHelpers {
    static_assert(std::is_enum_v<T>);

    struct IgnoreCaseHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            std::size_t hash = 14695981039346656037ull;
            for (char c : name) hash = (hash ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
            return hash;
        }
    };
    struct IgnoreCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (Lower(a[i]) != Lower(b[i])) return false;
            return true;
        }
    };
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

public:
    using Map = std::unordered_map<std::string, T, IgnoreCaseHash, IgnoreCaseEqual>;

    // Built on first use; of two names differing only in case the first declared wins.
    static const Map& Dict() {
        static const Map dict = [] {
            Map built;
            built.reserve(std::size(EnumNames<T>::entries));
            for (const auto& [name, value] : EnumNames<T>::entries) built.try_emplace(std::string(name), value);
            return built;
        }();
        return dict;
    }

    // Logs an error and gives the default value for an unknown name.
    static T Convert(std::string_view name) {
        T value{};
        if (!TryConvert(name, value))
            Engine::Debug::LogError(
                Engine::format("[EnumHelpers] {} is not a value of {}.", name, Engine::Types::FullName<T>()));
        return value;
    }

    static bool TryConvert(std::string_view name, T& value) {
        const Map& dict = Dict();
        auto found = dict.find(name);
        if (found == dict.end()) {
            value = T{};
            return false;
        }
        value = found->second;
        return true;
    }
};
