#pragma once

#include "flow/save/storage_chunk.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Veltra {

// Marks a member for StorageChunk::Serialize and Deserialize. The member is stored under Name,
// or under the member's own name when Name is empty.
class StorageValue {
public:
    StorageValue() = default;
    explicit StorageValue(std::string name) : Name(std::move(name)) {}

    std::string Name;
};

namespace internal {

template <typename V>
concept StorageInt = std::signed_integral<V> && sizeof(V) == 4;
template <typename V>
concept StorageLong = std::signed_integral<V> && sizeof(V) == 8;
template <typename V>
concept StorageScalar =
    std::same_as<V, std::string> || std::same_as<V, bool> || std::same_as<V, float> || StorageInt<V> || StorageLong<V>;
// Enums are stored by their underlying type; only the ones the file has a kind for are taken.
template <typename V>
concept StorageEnum = std::is_enum_v<V> &&
    (StorageInt<std::underlying_type_t<V>> || StorageLong<std::underlying_type_t<V>> ||
     std::same_as<std::underlying_type_t<V>, std::uint8_t>);

template <typename V>
inline constexpr bool kIsStorageArray = false;
template <typename E, typename A>
inline constexpr bool kIsStorageArray<std::vector<E, A>> = StorageScalar<E>;

template <typename V>
concept StorageProperty = StorageScalar<V> || StorageEnum<V>;
template <typename V>
concept StorageField = StorageProperty<V> || kIsStorageArray<V>;

template <StorageScalar V>
void WriteScalar(StorageChunk& chunk, const std::string& key, const V& value) {
    if constexpr (std::same_as<V, std::string>) {
        chunk.SetString(key, value);
    } else if constexpr (std::same_as<V, bool>) {
        chunk.SetBool(key, value);
    } else if constexpr (std::same_as<V, float>) {
        chunk.SetFloat(key, value);
    } else if constexpr (StorageInt<V>) {
        chunk.SetInt(key, value);
    } else {
        chunk.SetLong(key, value);
    }
}

// The defaulted getter: a missing key keeps the current value and stores it.
template <StorageScalar V>
V ReadScalar(StorageChunk& chunk, const std::string& key, const V& current) {
    if constexpr (std::same_as<V, std::string>) {
        return chunk.GetString(key, current);
    } else if constexpr (std::same_as<V, bool>) {
        return chunk.GetBool(key, current);
    } else if constexpr (std::same_as<V, float>) {
        return chunk.GetFloat(key, current);
    } else if constexpr (StorageInt<V>) {
        return chunk.GetInt(key, current);
    } else {
        return chunk.GetLong(key, current);
    }
}

// The getter without default: a missing key reads as empty, 0 or false and stores nothing.
template <StorageScalar V>
V ReadScalarOrZero(const StorageChunk& chunk, const std::string& key) {
    if constexpr (std::same_as<V, std::string>) {
        return chunk.GetString(key);
    } else if constexpr (std::same_as<V, bool>) {
        return chunk.GetBool(key);
    } else if constexpr (std::same_as<V, float>) {
        return chunk.GetFloat(key);
    } else if constexpr (StorageInt<V>) {
        return chunk.GetInt(key);
    } else {
        return chunk.GetLong(key);
    }
}

inline std::string ElementKey(const std::string& key, std::size_t index) {
    return key + "_INDEX_" + std::to_string(index);
}
inline std::string LengthKey(const std::string& key) { return key + "_LENGTH"; }

template <StorageField V>
void WriteMember(StorageChunk& chunk, const std::string& key, const V& value) {
    if constexpr (StorageScalar<V>) {
        WriteScalar(chunk, key, value);
    } else if constexpr (StorageEnum<V>) {
        using U = std::underlying_type_t<V>;
        if constexpr (StorageLong<U>) {
            chunk.SetLong(key, static_cast<std::int64_t>(value));
        } else {
            chunk.SetInt(key, static_cast<std::int32_t>(value));
        }
    } else {
        using E = typename V::value_type;
        for (std::size_t i = 0; i < value.size(); ++i) WriteScalar(chunk, ElementKey(key, i), E(value[i]));
        chunk.SetInt(LengthKey(key), static_cast<std::int32_t>(value.size()));
    }
}

template <StorageField V>
void ReadMember(StorageChunk& chunk, const std::string& key, V& value) {
    if constexpr (StorageScalar<V>) {
        value = ReadScalar(chunk, key, value);
    } else if constexpr (StorageEnum<V>) {
        using U = std::underlying_type_t<V>;
        if constexpr (StorageLong<U>) {
            value = static_cast<V>(chunk.GetLong(key, static_cast<std::int64_t>(value)));
        } else if constexpr (StorageInt<U>) {
            value = static_cast<V>(chunk.GetInt(key, static_cast<std::int32_t>(value)));
        } else {
            value = static_cast<V>(static_cast<std::uint8_t>(chunk.GetInt(key, static_cast<std::int32_t>(value))));
        }
    } else {
        // A missing length keeps the member as it is; a stored one, 0 included, decides it.
        const std::string lengthKey = LengthKey(key);
        if (!chunk.HasKey(lengthKey)) return;
        const std::int32_t length = chunk.GetInt(lengthKey);
        // Every element was saved as a value of this chunk, so a larger length is damage, and
        // must not size an allocation.
        if (length < 0 || static_cast<std::size_t>(length) > chunk.Values().size()) {
            Engine::Debug::LogWarning(
                Engine::format("[StorageChunk] {} of chunk {} is {}, more than the chunk holds; {} "
                               "keeps its value",
                               lengthKey, chunk.ID(), length, key));
            return;
        }
        using E = typename V::value_type;
        V rebuilt;
        rebuilt.reserve(static_cast<std::size_t>(length));
        for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i) {
            rebuilt.push_back(ReadScalarOrZero<E>(chunk, ElementKey(key, i)));
        }
        value = std::move(rebuilt);
    }
}

} // namespace internal

// A read with a default that a damaged value does not abandon: a value of another kind under
// the key is logged with its key and gives the default (the chunk keeps it until it is next
// written); a missing key stores the default, as the defaulted getters do.
//     const int direction = ReadOrDefault(*chunk, "direction", 1);
template <internal::StorageScalar V>
V ReadOrDefault(StorageChunk& chunk, const std::string& key, V defaultValue) {
    try {
        return internal::ReadScalar(chunk, key, defaultValue);
    } catch (const StorageTypeError& error) {
        Engine::Debug::LogWarning(
            Engine::format("[StorageChunk] {} of chunk {} reads as its default: {}", key, chunk.ID(), error.what()));
        return defaultValue;
    }
}

// The stored members of one class, listed once in declaration order. A class offers it as
//     static const Veltra::StorageValueList<Hen>& StorageValues();
// and StorageChunk::Serialize / Deserialize walk it: the fields in the order listed, then the
// properties. Member types without a kind in the file are refused when the list is compiled.
template <typename T>
class StorageValueList {
public:
    // Texts, bool, float, 32- and 64-bit signed integers, enums over int32, int64 or uint8, and
    // std::vector of the first five (as key_INDEX_<i> entries and key_LENGTH).
    template <typename M>
    StorageValueList& Field(std::string_view memberName, M T::*member, const StorageValue& marker = {}) {
        static_assert(internal::StorageField<M>, "StorageValue type not handled by Serialize");
        _fields.push_back({KeyOf(memberName, marker),
                           [member](const T& object, StorageChunk& chunk, const std::string& key) {
                               internal::WriteMember(chunk, key, object.*member);
                           },
                           [member](T& object, StorageChunk& chunk, const std::string& key) {
                               internal::ReadMember(chunk, key, object.*member);
                           }});
        return *this;
    }

    // A value read through getter and written through setter; arrays are fields only.
    template <typename Getter, typename Setter>
    StorageValueList& Property(std::string_view memberName, Getter getter, Setter setter,
                               const StorageValue& marker = {}) {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        static_assert(internal::StorageProperty<V>, "StorageValue type not handled by Serialize");
        _properties.push_back({KeyOf(memberName, marker),
                               [getter](const T& object, StorageChunk& chunk, const std::string& key) {
                                   internal::WriteMember(chunk, key, V(std::invoke(getter, object)));
                               },
                               [getter, setter](T& object, StorageChunk& chunk, const std::string& key) {
                                   V value = std::invoke(getter, std::as_const(object));
                                   internal::ReadMember(chunk, key, value);
                                   std::invoke(setter, object, std::move(value));
                               }});
        return *this;
    }

    void Serialize(const T& object, StorageChunk& chunk) const {
        for (const auto& member : _fields) member.write(object, chunk, member.key);
        for (const auto& member : _properties) member.write(object, chunk, member.key);
    }

    // A missing key keeps the member's value and stores it into the chunk. A value of another
    // kind than the member's is logged and keeps the member as it is; the rest are still read.
    void Deserialize(T& object, StorageChunk& chunk) const {
        for (const auto& member : _fields) Read(member, object, chunk);
        for (const auto& member : _properties) Read(member, object, chunk);
    }

private:
    struct Member {
        std::string key;
        std::function<void(const T&, StorageChunk&, const std::string&)> write;
        std::function<void(T&, StorageChunk&, const std::string&)> read;
    };

    static void Read(const Member& member, T& object, StorageChunk& chunk) {
        try {
            member.read(object, chunk, member.key);
        } catch (const StorageTypeError& error) {
            Engine::Debug::LogWarning(Engine::format("[StorageChunk] {} of chunk {} keeps its value: {}", member.key,
                                                     chunk.ID(), error.what()));
        }
    }

    static std::string KeyOf(std::string_view memberName, const StorageValue& marker) {
        return marker.Name.empty() ? std::string(memberName) : marker.Name;
    }

    std::vector<Member> _fields;
    std::vector<Member> _properties;
};

} // namespace Veltra
