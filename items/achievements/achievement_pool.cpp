/*
 * Picks the daily tasks that are active and carries them between sessions in the active save slot.
 * A restore maps saved ids back to templates by reading each template's id from an inactive copy,
 * then activates the matches only when the saved day fits. Restores and draws both create their
 * objects through ActivateAchievement, and the collection those objects join is what the random
 * draw counts and Save walks. Initialize stores the actor factory that later activations pass on,
 * so a draw made before it hands over none.
 */
#include "items/achievements/achievement_pool.h"

#include "items/achievements/achievement.h"
#include "items/achievements/achievement_collection.h"

#include "actors/factories/addressable_actor_factory.h"
#include "engine/assets/object_template.h"
#include "engine/assets/random.h"
#include "engine/core/date_text.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "flow/save/save_manager.h"
#include "flow/save/storage_value.h"

#include <algorithm>
#include <chrono>

namespace Veltra {

namespace {
const char* const kNoSaveManager = "[AchievementPool] failed to get count; SaveManager does not exist";

// Null when any link is absent: manager, active slot or storage. Initialize and Save test the
// manager on their own first, so that only its absence logs an error.
StorageContainer* ActiveStorage() {
    SaveManager* saveManager = SaveManager::Instance();
    SaveSlot* slot = saveManager ? saveManager->ActiveSlot() : nullptr;
    return slot ? slot->Storage() : nullptr;
}

// Copies only year, month and day, so 5 March 17:40 turns into 5 March at midnight.
Engine::CivilTime DateOf(Engine::DateTime time) {
    Engine::CivilTime civil = Engine::DateText::ToCivil(time);
    return {civil.year, civil.month, civil.day};
}

Engine::DateTime Today() { return Engine::DateText::FromCivil(DateOf(Engine::Time::LocalNow())); }

bool SameDate(const Engine::CivilTime& a, const Engine::CivilTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Whether the saved day is `day`. A day written as a date alone still reads.
bool SavedDayIs(StorageChunk& chunk, Engine::DateTime day) {
    if (!chunk.HasKey(AchievementPool::ActiveDay)) return false;
    const std::string text = ReadOrDefault(chunk, AchievementPool::ActiveDay, std::string());
    std::optional<Engine::DateTime> saved = Engine::DateText::ParseExact(text, "G");
    if (!saved) saved = Engine::DateText::ParseExact(text, "d");
    // Both sides are cut to the date, so a saved time of day cannot make them differ. Text that
    // neither format parses counts as another day.
    return saved && SameDate(DateOf(*saved), DateOf(day));
}
} // namespace

// The list is returned by value, so a caller can deactivate achievements or clear the collection
// while looping over it.
std::vector<Achievement*> AchievementPool::Active() const {
    AchievementCollection* collection = activeAchievements.Get();
    return collection ? collection->Items() : std::vector<Achievement*>{};
}

std::string AchievementPool::TemplateID(Engine::ObjectTemplate* achievementTemplate) {
    if (!achievementTemplate) return {};
    if (auto known = _templateIds.find(achievementTemplate); known != _templateIds.end()) return known->second;
    Engine::InstantiateOptions options;
    options.active = false;
    Engine::GameObject* probe = Engine::Instantiate(achievementTemplate, options);
    const Achievement* achievement = probe ? probe->GetComponent<Achievement>() : nullptr;
    std::string id = achievement ? achievement->ID() : std::string();
    // Destroyed at once rather than at the end of the frame, so a search through many templates
    // leaves no copies behind. The id was copied out beforehand.
    if (probe) Engine::Object::DestroyImmediate(probe);
    // An empty id is cached too, so a template without an Achievement is copied only once.
    _templateIds.emplace(achievementTemplate, id);
    return id;
}

Achievement* AchievementPool::ActivateAchievement(Engine::ObjectTemplate* achievementTemplate, bool updateLastActiveTime) {
    Engine::GameObject* made = achievementTemplate ? Engine::Instantiate(achievementTemplate) : nullptr;
    Achievement* achievement = made ? made->GetComponent<Achievement>() : nullptr;
    if (!achievement) {
        // The object exists even though it has no Achievement; without this it would stay in the
        // scene with nobody holding it.
        if (made) Engine::Object::Destroy(made);
        Engine::Debug::LogError("[AchievementPool] " + (achievementTemplate ? achievementTemplate->GetName() : "none") +
                                " makes no Achievement");
        return nullptr;
    }
    achievement->Activate(updateLastActiveTime, _actorFactory.Get());
    return achievement;
}

void AchievementPool::DeactivateAchievement(Achievement* achievement) {
    if (!achievement) return;
    achievement->Deactivate();
    Engine::Object::Destroy(achievement->GetGameObject());
}

// Goes through the list in order and skips unset entries. The first search may have to copy many
// templates; later ones are answered from the cached ids.
Engine::ObjectTemplate* AchievementPool::FindAchivement(const std::string& id) {
    // A template that makes no achievement has no id either.
    if (id.empty()) return nullptr;
    for (const auto& entry : achievements)
        if (Engine::ObjectTemplate* candidate = entry.Get(); candidate && TemplateID(candidate) == id) return candidate;
    return nullptr;
}

int AchievementPool::Initialize(AddressableActorFactory* actorFactory, bool loadActiveAchievements) {
    // Stored before the early returns, so a draw that follows an empty restore still has the
    // factory.
    _actorFactory = actorFactory;
    if (!SaveManager::Instance()) {
        Engine::Debug::LogError(kNoSaveManager);
        return 0;
    }
    // Runs before the checks below, so the old achievements go even when nothing is to be loaded.
    for (Achievement* achievement : Active()) DeactivateAchievement(achievement);
    StorageContainer* storage = ActiveStorage();
    if (!loadActiveAchievements || !storage || !storage->HasChunk(ChunkName)) return 0;
    std::shared_ptr<StorageChunk> chunk = storage->GetChunk(ChunkName);
    const int count = ReadCount(*chunk, ActiveCountVariable);
    // With the test flag on 5 March the saved day is compared with 6 March, so a set saved today
    // no longer matches and the restore returns 0, as it would a day later.
    const Engine::DateTime day = TestNextDay ? Today() + std::chrono::hours(24) : Today();
    const bool today = SavedDayIs(*chunk, day);
    int activated = 0;
    for (int i = 0; i < count; ++i) {
        const std::string key = Engine::format("{}{}", ActivePrefix, i);
        const std::string id = chunk->HasKey(key) ? ReadOrDefault(*chunk, key, std::string()) : std::string();
        Engine::ObjectTemplate* found = FindAchivement(id);
        // An id without a template is logged and passed over; the remaining ids are still
        // restored.
        if (!found) {
            Engine::Debug::LogError("[AchievementPool] failed to find achievement " + id +
                                    " for activation during initialization");
            continue;
        }
        // The day is tested only here, so unknown ids are reported for an old set as well, while
        // nothing from it is activated.
        if (today && ActivateAchievement(found, false)) ++activated;
    }
    return activated;
}

// `count` is the size the collection should reach, not the number to add: with 3 kept active and a
// count of 5, drawing ends once two more have joined.
void AchievementPool::ActivateRandomAchievements(int count, bool deactivateOldAchievements) {
    const int poolSize = static_cast<int>(achievements.size());
    if (poolSize < count) {
        Engine::Debug::LogError(
            Engine::format("[AchievementPool] not enough achievements to activate full count; {0}/{1}", count, poolSize));
        for (const auto& entry : achievements) ActivateAchievement(entry.Get(), true);
        return;
    }
    AchievementCollection* collection = activeAchievements.Get();
    if (deactivateOldAchievements) {
        for (Achievement* achievement : Active()) {
            achievement->ResetCount();
            DeactivateAchievement(achievement);
        }
        // Deactivated achievements stay listed until the end of the frame. Without the clear,
        // three old ones would already meet a count of 3 and the loop below would draw nothing.
        if (collection) collection->Clear();
    }
    // Repeated entries count once here, as they do in `drawn`, so the two sizes can be compared to
    // end the loop: a list of A, A, B is exhausted after two draws.
    std::vector<const Engine::ObjectTemplate*> distinct;
    for (const auto& entry : achievements)
        if (std::find(distinct.begin(), distinct.end(), entry.Get()) == distinct.end()) distinct.push_back(entry.Get());
    std::vector<const Engine::ObjectTemplate*> drawn;
    // Without a collection there is no count to reach, so every distinct entry is drawn and the
    // loop ends through the error.
    while (!collection || collection->Count() < count) {
        // A template whose achievement never joins the collection would keep the draw going.
        if (drawn.size() >= distinct.size()) {
            Engine::Debug::LogError(Engine::format(
                "[AchievementPool] every achievement was drawn and only {0} of {1} are active; check that each "
                "template joins the pool's active collection",
                collection ? collection->Count() : 0, count));
            return;
        }
        // Picks from the full list, so a template listed twice has two chances to come up; a
        // repeat of an earlier pick is thrown away and drawn again.
        Engine::ObjectTemplate* pick = achievements[static_cast<std::size_t>(Engine::Random::Range(0, poolSize))].Get();
        if (std::find(drawn.begin(), drawn.end(), pick) != drawn.end()) continue;
        drawn.push_back(pick);
        // An unset entry is already noted as drawn, so it is passed over once and not tried again.
        if (pick) ActivateAchievement(pick, true);
    }
}

void AchievementPool::ActivatePreSetAchievement(bool deactivateOldAchievements) {
    if (achievements.empty()) {
        Engine::Debug::LogError("[AchievementPool] not enough achievements to activate full count");
        return;
    }
    if (deactivateOldAchievements)
        for (Achievement* achievement : Active()) DeactivateAchievement(achievement);
    // An unset template is reported by ActivateAchievement and leaves nothing new active.
    ActivateAchievement(preSetAchievement.Get(), true);
}

void AchievementPool::Save() {
    if (!SaveManager::Instance()) {
        Engine::Debug::LogError(kNoSaveManager);
        return;
    }
    StorageContainer* storage = ActiveStorage();
    if (!storage) return;
    std::shared_ptr<StorageChunk> chunk = storage->GetChunk(ChunkName);
    const std::string today = Engine::DateText::Format(Today(), "G");
    std::int32_t written = 0;
    for (Achievement* achievement : Active()) {
        // Numbered by `written`, so the keys run from 0 without gaps, as the loop in Initialize
        // expects.
        chunk->SetString(Engine::format("{}{}", ActivePrefix, written), achievement->ID());
        chunk->SetString(ActiveDay, today);
        ++written;
    }
    // The count bounds what a restore reads: after a set of 5 is followed by one of 3, the keys
    // ending in 3 and 4 remain in the chunk but are ignored.
    if (written > 0) chunk->SetInt(ActiveCountVariable, written);
}

} // namespace Veltra
