#include "core/id/unique_id.h"

#include "engine/assets/random.h"
#include "engine/core/runtime.h"

#include <array>
#include <cstdint>
#include <random>
#include <utility>

namespace Veltra::ID {

namespace {

// What the run's new ids must keep apart from: the save read last (a digest of it, and its ids).
struct NewIdSource final : Engine::RuntimeService {
    std::uint64_t salt = 0;
    std::unordered_set<std::string> saved;
};

struct IdChanges final : Engine::RuntimeService {
    UniqueID::IdChangedEvent changed;
};

std::uint64_t Mix(std::uint64_t bits) {
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9ull;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111ebull;
    return bits ^ (bits >> 31);
}

// Headless, the engine's stream, which repeats from run to run, so that two runs of one session
// save the same ids; mixed with the save read, so that a run after a save makes other ids than
// the earlier one. In a window the system's random source.
std::uint64_t NextIdBits(std::uint64_t salt) {
    const Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (runtime && runtime->Settings().headless) return Mix(Engine::Random::NextBits() ^ salt);
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return generator();
}

std::string NewUuid(std::uint64_t salt) {
    std::array<std::uint8_t, 16> bytes{};
    for (int i = 0; i < 16; i += 8) {
        const std::uint64_t bits = NextIdBits(salt);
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
    const NewIdSource* source = Engine::Runtime::TryCurrent() ? &Engine::Runtime::Service<NewIdSource>() : nullptr;
    const std::string old = _id;
    do {
        _id.assign(prefix);
        _id += NewUuid(source ? source->salt : 0);
    } while (source && source->saved.contains(_id));
    ClearCaches();
    Changed(old);
}

void UniqueID::KeepNewIdsApartFrom(std::uint64_t saveDigest, std::unordered_set<std::string> savedIds) {
    if (!Engine::Runtime::TryCurrent()) return; // no run to make ids in
    NewIdSource& source = Engine::Runtime::Service<NewIdSource>();
    source.salt = saveDigest;
    source.saved = std::move(savedIds);
}

void UniqueID::RandomizeIfEmpty(std::string_view prefix) {
    if (_id.empty()) Randomize(prefix);
}

void UniqueID::SetID(std::string_view id) {
    const std::string old = _id;
    _id.assign(id);
    ClearCaches();
    Changed(old);
}

UniqueID::IdChangedEvent* UniqueID::IdChanged() {
    return Engine::Runtime::TryCurrent() ? &Engine::Runtime::Service<IdChanges>().changed : nullptr;
}

void UniqueID::Changed(const std::string& oldId) {
    if (_id == oldId) return;
    if (IdChanges* changes = Engine::Runtime::TryService<IdChanges>()) changes->changed.Invoke(this, oldId);
}

void UniqueID::ClearCaches() {
    _IsSceneObject.reset();
    _IsNotBoughtStoreItem.reset();
    _IsBoughtStoreItem.reset();
}

} // namespace Veltra::ID
