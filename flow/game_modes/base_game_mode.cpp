/*
 * Keeps a count per inventory id in memory, seeds the counts from a template and moves them to and
 * from a storage chunk. Increment and decrement go through SetInventoryStat(), which applies the
 * template's limits and raises the change event; resetting and loading write the map directly and
 * raise nothing. Save() and Load() each start an outer routine on the caller, which runs the
 * inventory step and then the game-mode step on the game mode itself. The steps share one promise
 * and only report progress on it; the outer routine settles it.
 */
#include "flow/game_modes/base_game_mode.h"

#include "core/tags/tag.h"
#include "engine/app/preferences.h"
#include "engine/core/log.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/storage_chunk.h"
#include "items/achievements/achievement_pool.h"

#include <algorithm>

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;

namespace {
const char* const kStoredItemKey = "storedItemKey";

bool LoadInProgress() {
    // Without a controller nothing counts as loading, so the loading tag is not set.
    if (!Loading::LoadingController::Exists()) return false;
    const Loading::LoadingController* controller = Loading::LoadingController::Instance();
    return controller && controller->IsLoading();
}
} // namespace

// Keeps the loading tag in step with the load state. It acts only when the two disagree, so the
// tag is set once when a load begins and removed once on the first update after it ends.
void BaseGameMode::OnUpdate() {
    GameMode::OnUpdate();
    Tags::Tag* loadingTag = _loadingTag.Get();
    const bool loading = LoadInProgress();
    if (loading && !HasPauseTag(loadingTag)) {
        SetPauseTag(loadingTag);
        return;
    }
    if (!loading && HasPauseTag(loadingTag)) RemovePauseTag(loadingTag);
}

// Counted inventory

void BaseGameMode::Initialize(const std::string& /*options*/) { ResetInventoryStats(); }

void BaseGameMode::ResetInventoryStats() {
    // Cleared before the template is looked at, so without a template the inventory ends up empty
    // rather than keeping old counts.
    _inventory.clear();
    const InventoryCounterTemplate* inventoryTemplate = _inventoryTemplate.Get();
    if (!inventoryTemplate) return;
    for (const auto& stat : inventoryTemplate->stats) {
        if (!stat.HasUsableID()) {
            const ActorTemplate* actorTemplate = stat.template_.Get();
            Debug::LogWarning("[BaseGameMode] Template for " + (actorTemplate ? actorTemplate->displayName : std::string()) +
                              " did not have an inventoryID set");
            continue;
        }
        std::string id = stat.InventoryID();
        // The first entry with an id wins: with defaults of 3 and then 5 under the same id, the
        // count starts at 3.
        if (_inventory.contains(id)) {
            Debug::LogWarning("[BaseGameMode] Multiple templates have the same inventoryID " + id);
            continue;
        }
        // The default is stored as the template gives it, without clamping it to the entry's
        // minimum and maximum.
        _inventory.emplace(std::move(id), stat.defaultValue);
    }
}

// Without the override the id must be in the template and the value is clamped: with limits 0 and
// 10, a value of 12 is stored as 10 and -1 as 0. With the override neither check is made, so an id
// unknown to the template can be added.
void BaseGameMode::SetInventoryStat(const std::string& id, std::int32_t value, bool overrideLimits) {
    if (!overrideLimits) {
        const InventoryCounterTemplate* inventoryTemplate = _inventoryTemplate.Get();
        const InventoryCounterTemplate::InventoryStat* stat = inventoryTemplate ? inventoryTemplate->FindStat(id) : nullptr;
        if (!stat) {
            Debug::LogWarning("[BaseGameMode] failed to updated inventory stat " + id +
                              ". It may not exist in the inventory template");
            return;
        }
        if (value < stat->minValue)
            value = stat->minValue;
        else if (value > stat->maxValue)
            value = stat->maxValue;
    }
    // Stored before the event is raised, so a listener that asks for the count reads the new one.
    // The event is also raised when the value is the same as before.
    _inventory.insert_or_assign(id, value);
    if (Engine::StringGameEvent* changed = _onInventoryCountChanged.Get()) changed->Raise(id, this);
}

void BaseGameMode::IncrementInventoryStat(const std::string& id) {
    // Written once and then left alone. It comes before the limits are checked, so an increment
    // that changes no count sets it too.
    if (!Engine::Preferences::HasKey(kStoredItemKey)) Engine::Preferences::SetString(kStoredItemKey, "true");
    std::int32_t held = 0;
    // A count already at the top of int32 stays there instead of wrapping.
    const std::int32_t next = TryGetInventoryStat(id, held) ? (held == INT32_MAX ? held : held + 1) : 1;
    SetInventoryStat(id, next, false);
}

void BaseGameMode::DecrementInventoryStat(const std::string& id) {
    std::int32_t held = 0;
    // A missing id asks for 0, not -1, while a held 3 asks for 2; the limits then apply, so a
    // minimum of 1 turns the 0 into 1. INT32_MIN stays as it is instead of wrapping.
    const std::int32_t next = TryGetInventoryStat(id, held) ? (held == INT32_MIN ? held : held - 1) : 0;
    SetInventoryStat(id, next, false);
}

std::int32_t BaseGameMode::GetInventoryStat(std::string_view id, std::int32_t defaultValue) const {
    auto found = _inventory.find(id);
    return found != _inventory.end() ? found->second : defaultValue;
}

// Leaves `value` untouched when the id holds no count, so the result must be checked before it is
// used.
bool BaseGameMode::TryGetInventoryStat(std::string_view id, std::int32_t& value) const {
    auto found = _inventory.find(id);
    if (found == _inventory.end()) return false;
    value = found->second;
    return true;
}

bool BaseGameMode::IsInventoryStat(std::string_view id, bool defaultValue) const {
    auto found = _inventory.find(id);
    // The default stands in only for a missing id; a held count of 0 or less gives false even when
    // the default is true.
    return found != _inventory.end() ? found->second > 0 : defaultValue;
}

// Save and load

Engine::Promise<void> BaseGameMode::Save(std::shared_ptr<StorageChunk> chunk, Engine::Component* caller,
                                         Quillfen::OvistatContext context) {
    Engine::Promise<void> promise;
    // Nothing is started without both, and the caller gets a promise that is already rejected.
    if (!caller || !chunk) {
        promise.Reject("[BaseGameMode] Save needs a chunk and a component to run on");
        return promise;
    }
    Engine::RoutineHandle routine = Engine::StartRoutine(caller, SaveRoutine(this, std::move(chunk), promise, context));
    // A save whose runner goes must not leave its caller waiting for ever.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

Engine::Promise<void> BaseGameMode::Load(std::shared_ptr<StorageChunk> chunk, Engine::Component* caller,
                                         Quillfen::OvistatContext context) {
    Engine::Promise<void> promise;
    if (!caller || !chunk) {
        promise.Reject("[BaseGameMode] Load needs a chunk and a component to run on");
        return promise;
    }
    Engine::RoutineHandle routine = Engine::StartRoutine(caller, LoadRoutine(this, std::move(chunk), promise, context));
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

// Static and given a weak reference because the game mode can go while a step is awaited; `self`
// is therefore tested again after each wait before it is used.
Engine::Routine BaseGameMode::SaveRoutine(Engine::Weak<BaseGameMode> self, std::shared_ptr<StorageChunk> chunk,
                                          Engine::Promise<void> promise, Quillfen::OvistatContext context) {
    auto routineContext = Ovistat::OpenNewTimerContext("BaseGameMode_SaveRoutine", false, false, context);
    if (self) {
        Engine::RoutineHandle inventory =
            Engine::StartRoutine(self.Get(), self->SaveInventoryRoutine(chunk, promise, self->InventoryLoadProgressFactor()));
        co_await inventory;
    }
    // Starts only once the inventory step is over, so the two steps don't interleave their writes
    // to the chunk.
    if (self) {
        Engine::RoutineHandle own =
            Engine::StartRoutine(self.Get(), self->SaveGameModeRoutine(chunk, promise, self->GameModeLoadProgressFactor()));
        co_await own;
    }
    if (!self) {
        promise.Reject("[BaseGameMode] the game mode went before it was saved");
        co_return;
    }
    // Called before the promise resolves, so whoever waits on the save continues only after this
    // call has been made.
    if (AchievementPool* achievements = self->_achievements.Get()) achievements->Save();
    promise.Resolve();
    Ovistat::CloseTimerContext(routineContext);
}

// Mirrors SaveRoutine(): inventory first, so the counts are in place when the game-mode step runs,
// with the same tests of `self` after each wait.
Engine::Routine BaseGameMode::LoadRoutine(Engine::Weak<BaseGameMode> self, std::shared_ptr<StorageChunk> chunk,
                                          Engine::Promise<void> promise, Quillfen::OvistatContext context) {
    auto routineContext = Ovistat::OpenNewTimerContext("BaseGameMode_LoadRoutine", false, false, context);
    if (self) {
        Engine::RoutineHandle inventory =
            Engine::StartRoutine(self.Get(), self->LoadInventoryRoutine(chunk, promise, self->InventoryLoadProgressFactor()));
        co_await inventory;
    }
    if (self) {
        Engine::RoutineHandle own =
            Engine::StartRoutine(self.Get(), self->LoadGameModeRoutine(chunk, promise, self->GameModeLoadProgressFactor()));
        co_await own;
    }
    // Reached also when a step was skipped or cut short because the game mode went, in which case
    // the promise is rejected instead of resolved.
    if (!self) {
        promise.Reject("[BaseGameMode] the game mode went before it was loaded");
        co_return;
    }
    promise.Resolve();
    Ovistat::CloseTimerContext(routineContext);
}

Engine::Routine BaseGameMode::SaveInventoryRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                   float progressFactor) {
    // The counts are read a frame later, so a change made between the call and that frame is saved
    // too.
    co_await Engine::NextFrame();
    // Ids that no longer hold a count keep their last saved value: keys are never deleted.
    for (const auto& [id, count] : _inventory) chunk->SetInt(id, count);
    promise.ReportProgress(progressFactor);
}

Engine::Routine BaseGameMode::LoadInventoryRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                   float progressFactor) {
    co_await Engine::NextFrame();
    const InventoryCounterTemplate* inventoryTemplate = _inventoryTemplate.Get();
    // A slot that never kept a count is a new game's: it starts with the template's defaults.
    const bool anyKept = inventoryTemplate && std::any_of(inventoryTemplate->stats.begin(), inventoryTemplate->stats.end(),
                                                          [&chunk](const InventoryCounterTemplate::InventoryStat& stat) {
                                                              return stat.HasUsableID() && chunk->HasKey(stat.InventoryID());
                                                          });
    // One kept id is enough to load the whole template: if the chunk holds 5 for the first of two
    // ids and nothing for the second, the counts become 5 and 0, even if the second's default is
    // 3. With none kept, the current counts are left alone.
    if (anyKept) {
        // Walks the template, not the chunk, so a saved key whose id is not in the template is not
        // read here.
        for (const auto& stat : inventoryTemplate->stats) {
            if (!stat.HasUsableID()) continue;
            const std::string id = stat.InventoryID();
            // A missing key reads 0, not the entry's default; loaded counts are not clamped.
            try {
                _inventory.insert_or_assign(id, chunk->GetInt(id));
            } catch (const StorageTypeError&) {
                Debug::LogWarning("[BaseGameMode] inventory count " + id + " in the save is not a number; keeping " +
                                  std::to_string(GetInventoryStat(id, 0)));
            }
        }
    }
    promise.ReportProgress(progressFactor);
}

// Stores nothing itself and leaves the promise pending, since SaveRoutine() still has work to do
// before resolving it. A factor of 0 or less reports no progress.
Engine::Routine BaseGameMode::SaveGameModeRoutine(std::shared_ptr<StorageChunk> /*chunk*/, Engine::Promise<void> promise,
                                                  float progressFactor) {
    if (progressFactor > 0) promise.ReportProgress(progressFactor);
    co_return;
}

// Reads nothing from the chunk; LoadRoutine() resolves the promise after this step ends.
Engine::Routine BaseGameMode::LoadGameModeRoutine(std::shared_ptr<StorageChunk> /*chunk*/, Engine::Promise<void> promise,
                                                  float progressFactor) {
    if (progressFactor > 0) promise.ReportProgress(progressFactor);
    co_return;
}

} // namespace Veltra
