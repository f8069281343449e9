#include "core/id/unique_id.h"

#include <array>
#include <cstdint>
#include <random>

namespace Veltra::ID {

namespace {

// Not the engine's random stream: that one repeats from run to run, and ids made in one
// session must not meet those saved by an earlier one.
std::string NewUuid() {
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t bits = generator();
        for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0f]);
    }
    return text;
}

bool Cached(std::optional<bool>& cache, const std::string& id, std::string_view prefix) {
    if (!cache) cache = id.starts_with(prefix);
    return *cache;
}

} // namespace

void UniqueID::OnCreate() {
    if (randomizeOnAwake) Randomize();
}

bool UniqueID::IsSceneObject() const { return Cached(_IsSceneObject, _id, SceneObjectPrefix); }

bool UniqueID::IsNotBoughtStoreItem() const { return Cached(_IsNotBoughtStoreItem, _id, StoreNotBoughtPrefix); }

bool UniqueID::IsBoughtStoreItem() const { return Cached(_IsBoughtStoreItem, _id, StoreBoughtPrefix); }

void UniqueID::Randomize(std::string_view prefix) {
    _id.assign(prefix);
    _id += NewUuid();
    ClearCaches();
}

void UniqueID::RandomizeIfEmpty(std::string_view prefix) {
    if (_id.empty()) Randomize(prefix);
}

void UniqueID::SetID(std::string_view id) {
    _id.assign(id);
    ClearCaches();
}

void UniqueID::ClearCaches() {
    _IsSceneObject.reset();
    _IsNotBoughtStoreItem.reset();
    _IsBoughtStoreItem.reset();
}

} // namespace Veltra::ID
