#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

class Asset;
class Component;
class GameObject;
class Object;

// Names of types as the game writes them: namespace and name joined by dots
// ("Veltra.Patterns.UpdateController"), and creation of registered types by that name.
struct Types {
    static std::string FullName(const std::type_info& type);
    static std::string ShortName(const std::type_info& type);
    static std::string Namespace(const std::type_info& type);
    template <typename T> static std::string FullName() { return FullName(typeid(T)); }
    template <typename T> static std::string ShortName() { return ShortName(typeid(T)); }
    // The dynamic type of an object.
    static std::string FullNameOf(const Object& object);
    static std::string ShortNameOf(const Object& object);

    // Registers T (and its base, so that derivation can be asked by name).
    template <typename T, typename Base = void> static void Register() {
        Entry entry;
        entry.name = FullName(typeid(T));
        if constexpr (!std::is_void_v<Base>) entry.baseName = FullName(typeid(Base));
        if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>)
            entry.addComponent = [](GameObject* object) -> Component* { return AddTo<T>(object); };
        if constexpr (std::is_base_of_v<Asset, T> && std::is_default_constructible_v<T>)
            entry.createAsset = []() -> Asset* { return CreateAsset<T>(); };
        Add(std::move(entry));
    }

    static bool IsRegistered(std::string_view fullName);
    // Adds a component of the named type; none (with an error) for an unknown or non-component type.
    static Component* AddComponent(GameObject* object, std::string_view fullName);
    static Asset* CreateAsset(std::string_view fullName);
    // Whether `fullName` is `baseFullName` or derives from it through registered bases.
    static bool IsSubclassOrSame(std::string_view fullName, std::string_view baseFullName);

    // Enumerations: names of their values as the game writes them.
    template <typename E> static void RegisterEnum(std::vector<std::pair<E, std::string>> names) {
        auto& table = EnumTable(typeid(E));
        table.clear();
        for (auto& [value, name] : names) table.emplace_back(static_cast<long long>(value), std::move(name));
    }
    template <typename E> static std::string EnumName(E value) {
        return EnumName(typeid(E), static_cast<long long>(value));
    }
    template <typename E> static bool TryParseEnum(std::string_view name, E& value) {
        long long raw = 0;
        if (!TryParseEnum(typeid(E), name, raw)) return false;
        value = static_cast<E>(raw);
        return true;
    }

private:
    struct Entry {
        std::string name;
        std::string baseName;
        std::function<Component*(GameObject*)> addComponent;
        std::function<Asset*()> createAsset;
    };
    template <typename T> static Component* AddTo(GameObject* object);
    template <typename T> static Asset* CreateAsset();
    static void Add(Entry entry);
    static std::vector<std::pair<long long, std::string>>& EnumTable(const std::type_info& type);
    static std::string EnumName(const std::type_info& type, long long value);
    static bool TryParseEnum(const std::type_info& type, std::string_view name, long long& value);
};

} // namespace Engine

#include "engine/assets/asset.h"
#include "engine/core/game_object.h"

namespace Engine {
template <typename T> Component* Types::AddTo(GameObject* object) { return object->AddComponent<T>(); }
template <typename T> Asset* Types::CreateAsset() { return Assets::Create<T>(); }
} // namespace Engine
