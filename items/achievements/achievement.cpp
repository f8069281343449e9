/*
 * Counts one task's progress in a save slot's chunk and triggers its reward. Activate must come
 * first: it records the save manager and slot index, through which BoundChunk looks the slot up on
 * each call. BoundChunk gives null, with an error logged, when the id or storage is missing, and
 * its callers turn that into 0, false or no action. Count, activation time and seed share one
 * chunk, told apart by key suffix.
 */
#include "items/achievements/achievement.h"

#include "items/achievements/achievement_collection.h"
#include "items/achievements/achievement_reward.h"

#include "actors/factories/addressable_actor_factory.h"
#include "engine/assets/random.h"
#include "engine/core/date_text.h"
#include "engine/core/log.h"
#include "flow/save/save_manager.h"
#include "flow/save/storage_value.h"

#include <cmath>

namespace Veltra {

namespace {
const char* const kChunkName = "__achievements";
const char* const kNoID = "[Achievement] id value is not defined";
const char* const kNoSaveManager = "[Achievement] SaveManager does not exist; cannot activate";

// The int under `key`, 0 when absent (a read never stores).
std::int32_t ReadInt(StorageChunk& chunk, const std::string& key) {
    return chunk.HasKey(key) ? ReadOrDefault<std::int32_t>(chunk, key, 0) : 0;
}
} // namespace

// Lifecycle

void Achievement::OnCreate() {
    if (AchievementCollection* collection = _activeAchievements.Get()) collection->Add(this);
    Engine::Object::DontDestroyOnLoad(GetGameObject());
}

void Achievement::OnDestroy() {
    if (AchievementCollection* collection = _activeAchievements.Get()) collection->Remove(this);
}

// Properties

SaveSlot* Achievement::GetSaveSlot() const {
    SaveManager* manager = _saveManager.Get();
    // The index is -1 until activation and the weak manager reference goes null with its object;
    // either way there is no slot.
    return manager && _saveSlot >= 0 ? manager->GetSlot(_saveSlot, false) : nullptr;
}

std::int32_t Achievement::MaxIncrement() const {
    if (_countPerIncrement <= 0) return 0;
    // Integer ceiling: a maximum of 5 with 2 per increment gives (5 + 2 - 1) / 2 = 3, the last
    // increment being partial.
    return (_maxCount + _countPerIncrement - 1) / _countPerIncrement;
}

bool Achievement::HasID() const {
    if (!_id.empty()) return true;
    Engine::Debug::LogError(kNoID);
    return false;
}

std::shared_ptr<StorageChunk> Achievement::BoundChunk() {
    if (!HasID()) return nullptr;
    SaveSlot* slot = GetSaveSlot();
    StorageContainer* storage = slot ? slot->Storage() : nullptr;
    if (!storage) {
        Engine::Debug::LogError("[Achievement] " + _id + " is not bound to a save slot");
        return nullptr;
    }
    return GetChunk(*storage);
}

// Counts

std::int32_t Achievement::GetCurrentCount() {
    std::shared_ptr<StorageChunk> chunk = BoundChunk();
    return chunk ? ReadInt(*chunk, _id) : 0;
}

std::int32_t Achievement::GetCurrentIncrement() {
    if (_countPerIncrement <= 0) return 0;
    const std::int32_t count = GetCurrentCount();
    const double steps = static_cast<double>(count) / _countPerIncrement;
    // Partial increments round down except at the maximum, where rounding up matches MaxIncrement:
    // with a maximum of 5 and 2 per increment, count 4 gives 2 and count 5 gives 3.
    return static_cast<std::int32_t>(count == _maxCount ? std::ceil(steps) : std::floor(steps));
}

void Achievement::ResetCount() {
    if (std::shared_ptr<StorageChunk> chunk = BoundChunk()) chunk->SetInt(_id, 0);
}

void Achievement::IncrementCount() {
    std::shared_ptr<StorageChunk> chunk = BoundChunk();
    if (!chunk) return;
    const std::int32_t count = ReadInt(*chunk, _id);
    if (count >= _maxCount) return;
    const std::int32_t next = count + 1;
    // Stored before anything is raised, so listeners that read the count see the new value. With a
    // maximum of 3, a stored 2 becomes 3 here and the reward and completion follow; a further call
    // returns early, so they do not repeat unless the count is reset.
    chunk->SetInt(_id, next);
    if (Engine::IntGameEvent* incremented = onAchievementIncremented.Get()) incremented->Raise(next, this);
    if (next < _maxCount) return;
    if (AchievementReward* reward = _reward.Get()) reward->TriggerReward(this);
    if (Engine::VoidGameEvent* complete = onAchievementComplete.Get()) complete->Raise(this);
}

// Times

bool Achievement::TryGetLastActiveTime(Engine::DateTime& time) {
    // Set first, so each failure path leaves the caller a defined value.
    time = Engine::DateText::MinValue();
    if (!HasID() || !_isActive) return false;
    std::shared_ptr<StorageChunk> chunk = BoundChunk();
    const std::string key = _id + LastActiveTimeSuffix;
    if (!chunk || !chunk->HasKey(key)) return false;
    const std::optional<Engine::DateTime> parsed =
        Engine::DateText::ParseExact(ReadOrDefault(*chunk, key, std::string()), "G");
    if (!parsed) return false;
    time = *parsed;
    return true;
}

bool Achievement::TryGetActiveTimeSpan(std::chrono::microseconds& span) {
    span = std::chrono::microseconds::min();
    Engine::DateTime last;
    if (!TryGetLastActiveTime(last)) return false;
    // Not clamped: a clock set back since the activation gives a negative span.
    span = Engine::Time::UtcNow() - last;
    return true;
}

// Activation

std::shared_ptr<StorageChunk> Achievement::GetChunk(StorageContainer& container) { return container.GetChunk(kChunkName); }

void Achievement::Activate(bool updateLastActiveTime, AddressableActorFactory* actorFactory) {
    SaveManager* manager = SaveManager::Instance();
    if (!manager) {
        Engine::Debug::LogError(kNoSaveManager);
        return;
    }
    _isActive = true;
    // The binding must be in place before BoundChunk below, which finds the slot through these two
    // fields.
    _saveManager = manager;
    _saveSlot = manager->ActiveSlotIndex();
    _actorFactory = actorFactory;
    if (updateLastActiveTime)
        if (std::shared_ptr<StorageChunk> chunk = BoundChunk())
            chunk->SetString(_id + LastActiveTimeSuffix, Engine::DateText::Format(Engine::Time::UtcNow(), "G"));
    // Comes last, so the reward is handed an achievement that is already active and bound.
    if (AchievementReward* reward = _reward.Get()) reward->SetUpAchievement(this, actorFactory);
}

std::int32_t Achievement::SeedRandom() {
    if (!SaveManager::Instance()) {
        Engine::Debug::LogError(kNoSaveManager);
        return 0;
    }
    std::shared_ptr<StorageChunk> chunk = BoundChunk();
    if (!chunk) return 0;
    const std::string key = _id + RandomSeedSuffix;
    // The key's presence decides, not its value, since 0 is itself a seed that can be drawn.
    if (chunk->HasKey(key)) {
        RandomSeed = ReadInt(*chunk, key);
        return RandomSeed;
    }
    RandomSeed = Engine::Random::Range(0, 100000);
    chunk->SetInt(key, RandomSeed);
    return RandomSeed;
}

} // namespace Veltra
