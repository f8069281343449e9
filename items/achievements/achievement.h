#pragma once

// One daily task: counts up to its maximum in the active slot's chunk "__achievements", under
// its id. An achievement is used only after its activation, which binds it to the active slot.
//
//     "<id>"                    Int32   the count, 0 to MaxCount
//     "<id>_last_active_time"   String  UTC date and time of the activation ("G" text)
//     "<id>_randomseed"         Int32   drawn once per id, 0 to 99999
//
// Entries are never deleted: a task drawn again on a later day resumes from its count.

#include "engine/assets/game_event.h"
#include "engine/core/component.h"
#include "engine/core/time.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace Veltra {

class AchievementCollection;
class AchievementReward;
class AddressableActorFactory;
class SaveManager;
class SaveSlot;
class StorageChunk;
class StorageContainer;

class Achievement : public Engine::Component {
public:
    static constexpr const char* LastActiveTimeSuffix = "_last_active_time";
    static constexpr const char* RandomSeedSuffix = "_randomseed";

    // Set in the template.
    Engine::Weak<AchievementCollection> _activeAchievements;
    std::string _id;
    std::int32_t _maxCount = 3;
    std::int32_t _countPerIncrement = 1;
    // Raised with the achievement as source.
    Engine::Weak<Engine::VoidGameEvent> onAchievementComplete;
    // Raised with the new count, the achievement as source.
    Engine::Weak<Engine::IntGameEvent> onAchievementIncremented;
    // Optional: given on the step that reaches the maximum, before the completion event.
    Engine::Weak<AchievementReward> _reward;

    const std::string& ID() const { return _id; }
    std::int32_t MaxCount() const { return _maxCount; }
    std::int32_t CountPerIncrement() const { return _countPerIncrement; }
    bool IsActive() const { return _isActive; }
    AchievementReward* Reward() const { return _reward.Get(); }
    // The slot bound at activation; none before it or once the save manager is gone.
    SaveSlot* GetSaveSlot() const;
    std::int32_t RandomSeed = 0;
    // MaxCount / CountPerIncrement rounded up; 0 when the count per increment is 0 or less.
    std::int32_t MaxIncrement() const;

    virtual std::int32_t GetCurrentCount();
    virtual std::int32_t GetCurrentIncrement();
    virtual bool TryGetLastActiveTime(Engine::DateTime& time);
    virtual bool TryGetActiveTimeSpan(std::chrono::microseconds& span);
    virtual void ResetCount();
    // One step, unless the maximum is reached; the step that reaches it gives the reward, then
    // raises completion.
    virtual void IncrementCount();
    virtual std::shared_ptr<StorageChunk> GetChunk(StorageContainer& container);
    virtual void Activate(bool updateLastActiveTime, AddressableActorFactory* actorFactory);
    virtual void Deactivate() { _isActive = false; }
    // The id's stored seed, drawn and stored the first time.
    std::int32_t SeedRandom();
    // The factory handed over at activation, for rewards that make actors.
    AddressableActorFactory* ActorFactory() const { return _actorFactory.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool HasID() const;
    // The id's chunk in the bound slot; none, with an error, without an id or a slot.
    std::shared_ptr<StorageChunk> BoundChunk();

    bool _isActive = false;
    Engine::Weak<SaveManager> _saveManager;
    int _saveSlot = -1;
    Engine::Weak<AddressableActorFactory> _actorFactory;
};

} // namespace Veltra
