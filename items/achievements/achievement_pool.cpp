#include "items/achievements/achievement_pool.h"

#include "engine/assets/random.h"
#include "engine/core/date_text.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "flow/save/save_manager.h"
#include "flow/save/storage_value.h"

#include <algorithm>

namespace Veltra {

namespace {
const char* const kChunk = "__achievements";
const char* const kCount = "__activeAchievementCount";
const char* const kEntry = "__activeAchievement_";
const char* const kDay = "__activeDay";

std::string Today() { return Engine::DateText::Format(Engine::Time::LocalNow(), "d"); }

StorageContainer* ActiveStorage() {
    SaveManager* saveManager = SaveManager::Instance();
    SaveSlot* slot = saveManager ? saveManager->ActiveSlot() : nullptr;
    return slot ? slot->Storage() : nullptr;
}
} // namespace

std::vector<AchievementTemplate*> AchievementPool::ActiveAchievements() const {
    std::vector<AchievementTemplate*> result;
    for (auto& weak : _active)
        if (AchievementTemplate* a = weak.Get()) result.push_back(a);
    return result;
}

void AchievementPool::Activate(AchievementTemplate* achievement) {
    if (!achievement) return;
    for (auto& weak : _active)
        if (weak.Get() == achievement) return;
    _active.emplace_back(achievement);
}

int AchievementPool::Initialize(AddressableActorFactory* actorFactory, bool loadActiveAchievements) {
    _actorFactory = actorFactory;
    DeactivateAll();
    if (!loadActiveAchievements) return 0;
    if (!SaveManager::Instance()) {
        Engine::Debug::Log("[AchievementPool] failed to get count; SaveManager does not exist");
        return 0;
    }
    StorageContainer* storage = ActiveStorage();
    if (!storage || !storage->HasChunk(kChunk)) return 0;
    auto chunk = storage->GetChunk(kChunk);
    if (!chunk->HasKey(kCount) || !chunk->HasKey(kDay) || ReadOrDefault(*chunk, kDay, std::string()) != Today()) return 0;
    const int count = ReadCount(*chunk, kCount);
    int activated = 0;
    for (int i = 0; i < count; ++i) {
        std::string key = Engine::format("{}{}", kEntry, i);
        if (!chunk->HasKey(key)) continue;
        std::string id = ReadOrDefault(*chunk, key, std::string());
        for (auto& weak : achievements)
            if (AchievementTemplate* a = weak.Get(); a && a->id == id) {
                Activate(a);
                ++activated;
                break;
            }
    }
    return activated;
}

void AchievementPool::ActivateRandomAchievements(int count, bool deactivateOldAchievements) {
    if (deactivateOldAchievements) DeactivateAll();
    std::vector<AchievementTemplate*> candidates;
    for (auto& weak : achievements)
        if (AchievementTemplate* a = weak.Get()) candidates.push_back(a);
    if (static_cast<int>(candidates.size()) < count) {
        Engine::Debug::Log(Engine::format("[AchievementPool] not enough achievements to activate full count; {0}/{1}",
                                          candidates.size(), count));
        for (AchievementTemplate* a : candidates) Activate(a);
        return;
    }
    // Partial shuffle: `count` distinct picks, each uniform over what is left.
    for (int i = 0; i < count; ++i) {
        int pick = Engine::Random::Range(i, static_cast<int>(candidates.size()));
        std::swap(candidates[static_cast<std::size_t>(i)], candidates[static_cast<std::size_t>(pick)]);
        Activate(candidates[static_cast<std::size_t>(i)]);
    }
}

void AchievementPool::ActivatePreSetAchievement(bool deactivateOldAchievements) {
    if (deactivateOldAchievements) DeactivateAll();
    bool empty = std::none_of(achievements.begin(), achievements.end(), [](auto& w) { return w.Get(); });
    if (empty) {
        Engine::Debug::Log("[AchievementPool] not enough achievements to activate full count");
        return;
    }
    Activate(preSetAchievement.Get());
}

void AchievementPool::Save() {
    StorageContainer* storage = ActiveStorage();
    if (!storage) return;
    auto chunk = storage->GetChunk(kChunk);
    std::vector<AchievementTemplate*> active = ActiveAchievements();
    for (std::size_t i = 0; i < active.size(); ++i)
        chunk->SetString(Engine::format("{}{}", kEntry, i), active[i]->id);
    chunk->SetString(kDay, Today());
    if (!active.empty()) chunk->SetInt(kCount, static_cast<int>(active.size()));
}

} // namespace Veltra
