#include "flow/areas/play_area.h"

#include "abilities/controllers/player_controller.h"
#include "abilities/spawners/spawn_item_based_on_amount.h"
#include "abilities/spawners/spawn_item_in_time.h"
#include "actors/base_2d_actor.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "actors/drag/hoistel_config.h"
#include "core/id/unique_id.h"
#include "core/timing/ovistat.h"
#include "engine/core/date_text.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "flow/game_modes/game_mode.h"
#include "flow/loading/loading_command.h"
#include "flow/save/i_storage_object.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_chunk_helper.h"
#include "flow/save/storage_container.h"
#include "media/parental/time_date_manager.h"
#include "ui/selection/object_selection.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;
using UI::ObjectSelection;

namespace {

const char* const kLastSaved = "last_saved";
const char* const kSceneActorCount = "scene_actor_count";
const char* const kDynamicActorCount = "dynamic_actor_count";

// A count read from the save, bounded by the values the chunk can hold: a damaged count must
// not walk billions of missing keys.
int BoundedCount(const StorageChunk& areaChunk, int count) {
    return std::min<int>(count, static_cast<int>(areaChunk.Values().size()));
}

// A count of the ids the area chunk lists under `idPrefix` + n. A value of another kind there is
// damage: the list itself then says how many there are (its keys from 0 up to the first
// missing one), or, listing none, the count's default.
int ListedCount(StorageChunk& areaChunk, const char* countKey, const std::string& idPrefix, int defaultValue) {
    const StorageChunk::PropertyType kind = areaChunk.GetPropertyType(countKey);
    if (kind == StorageChunk::PropertyType::Int || kind == StorageChunk::PropertyType::Unknown)
        return areaChunk.GetInt(countKey, defaultValue);
    int listed = 0;
    while (listed < static_cast<int>(areaChunk.Values().size()) &&
           areaChunk.HasKey(idPrefix + std::to_string(listed)))
        ++listed;
    const int count = listed > 0 ? listed : defaultValue;
    Debug::LogWarning(Engine::format("[PlayArea] {} of chunk {} is not an Int; taking {} from the listed ids", countKey,
                                     areaChunk.ID(), count));
    return count;
}

// The id an entry of the area's lists names; none for an entry that cannot be read (missing,
// empty, or a value of another kind, which would read as the text of a number).
std::optional<std::string> ListedId(const StorageChunk& areaChunk, const std::string& key) {
    if (areaChunk.GetPropertyType(key) != StorageChunk::PropertyType::String) return std::nullopt;
    std::string id = areaChunk.GetString(key);
    if (id.empty()) return std::nullopt;
    return id;
}

// A flag of an actor's chunk; a value of another kind there is no flag.
bool Flagged(const StorageChunk& chunk, const std::string& key) {
    return chunk.GetPropertyType(key) == StorageChunk::PropertyType::Bool && chunk.GetBool(key);
}

template <typename T> bool AllSettled(std::vector<Engine::Promise<T>>& promises) {
    // From the last toward the first, stopping at one still pending.
    while (!promises.empty() && !promises.back().IsPending()) promises.pop_back();
    return promises.empty();
}

bool InTray(Base2DActor* actor) {
    const Base2DActor::Hoistel* draggable = actor->Draggable();
    return draggable && draggable->IsInSelection();
}

Engine::DateTime SaveClock() {
    if (const TimeDateManager* clock = TimeDateManager::Instance()) return clock->CurrentTime();
    return Engine::Time::UtcNow();
}

void Resolved(const Engine::Promise<void>& promise) {
    promise.ReportProgress(1);
    promise.Resolve();
}

} // namespace

void PlayArea::OnStart() {
    BaseArea::OnStart();
    if (HoistelConfig* config = _dragConfig.Get()) config->SetSelectionUpdatesEnabled(false);
}

bool PlayArea::IsAnySelectionDragged() const {
    for (const ObjectSelection* tray : {static_cast<const ObjectSelection*>(_characterSelection.Get()),
                                        static_cast<const ObjectSelection*>(_vehicleSelection.Get()),
                                        static_cast<const ObjectSelection*>(_inventorySelection.Get())})
        if (tray && tray->IsActiveAndEnabled() && tray->IsDragging()) return true;
    return false;
}

std::vector<ObjectSelection*> PlayArea::Trays() const {
    std::vector<ObjectSelection*> trays;
    for (ObjectSelection* tray : {static_cast<ObjectSelection*>(_characterSelection.Get()),
                                  static_cast<ObjectSelection*>(_vehicleSelection.Get()),
                                  static_cast<ObjectSelection*>(_inventorySelection.Get())})
        if (tray) trays.push_back(tray);
    return trays;
}

Engine::Routine PlayArea::RunTrays(Engine::Weak<PlayArea> self, SaveSlotRef slot, bool saving) {
    std::vector<Engine::RoutineHandle> running;
    for (ObjectSelection* tray : self->Trays())
        running.push_back(Engine::StartRoutine(self.Get(), saving ? tray->SaveRoutine(slot.Get(), self.Get())
                                                                  : tray->Initialize(slot.Get(), self.Get())));
    for (Engine::RoutineHandle& tray : running) co_await tray;
}

// Initialising

Engine::Promise<void> PlayArea::InitializeArea(Loading::LoadingCommand* command) {
    // The shared switch a modal interaction turns off outlives the area it was turned off in.
    if (HoistelConfig* config = _dragConfig.Get()) config->SetEnabled(true);
    Engine::Promise<void> promise;
    const bool loadFromSaveSlot = command && command->loadFromSaveSlot;
    Engine::RoutineHandle routine = Engine::StartRoutine(this, InitializeRoutine(this, promise, loadFromSaveSlot));
    // An area that goes while it initialises must not hold the loading screen up for good.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

Engine::Routine PlayArea::InitializeRoutine(Engine::Weak<PlayArea> self, Engine::Promise<void> promise,
                                            bool loadFromSaveSlot) {
    co_await Engine::NextFrame();
    auto context = Ovistat::OpenNewTimerContext("PlayArea_InitializeArea");
    auto gameModeContext = Ovistat::OpenNewTimerContext("PlayArea_GameModeLoad");
    AreaProgress progress(promise);

    progress.BeginStage(0.3f);
    auto obtained = std::make_shared<GameModeResult>();
    Engine::RoutineHandle obtaining = Engine::StartRoutine(self.Get(), ObtainGameMode(self, "[PlayArea]", progress, obtained));
    co_await obtaining;
    if (!obtained->error.empty()) {
        // The loading screen waits for this promise: a configuration error must end it.
        promise.Reject(obtained->error);
        co_return;
    }
    Ovistat::CloseTimerContext(gameModeContext);
    progress.EndStage();

    if (loadFromSaveSlot && SaveSlotRef::Active()) {
        Engine::RoutineHandle loading = Engine::StartRoutine(self.Get(), LoadAreaStep(self, progress));
        co_await loading;
    }
    if (obtained->mode) {
        Engine::RoutineHandle settingUp =
            Engine::StartRoutine(self.Get(), SetUpGameModeStep(self, obtained->mode, progress, loadFromSaveSlot));
        co_await settingUp;
    }
    self->StartSpawners();
    Ovistat::CloseTimerContext(context);
    self->OnAreaLoadFinished();
    Resolved(promise);
}

Engine::Routine PlayArea::LoadAreaStep(Engine::Weak<PlayArea> self, AreaProgress progress) {
    progress.BeginStage(0.3f);
    auto context = Ovistat::OpenNewTimerContext("PlayArea_LoadFromSaveSlot");
    co_await Engine::NextFrame();
    const SaveSlotRef slot = SaveSlotRef::Active();
    if (!slot) co_return;
    {
        SaveSlotStateScope loading(slot, SaveSlot::SlotState::Loading);
        Debug::Log("[PlayArea] Sending area loading events...");
        Engine::Promise<void> loaded = self->LoadFromSaveSlot(slot.Get());
        progress.Follow(loaded);
        std::shared_ptr<StorageContainer> storage = slot->StoragePointer();
        loaded.Catch([storage](const std::string& error) {
            Debug::Log(error);
            if (storage) storage->MarkRestoreFailed();
        });
        co_await loaded;
        Engine::RoutineHandle trays = Engine::StartRoutine(self.Get(), RunTrays(self, slot, false));
        co_await trays;
    }
    progress.EndStage();
    self->OnAreaLoadedFromSaveSlot(slot.Get());
    Ovistat::CloseTimerContext(context);
}

Engine::Routine PlayArea::SetUpGameModeStep(Engine::Weak<PlayArea> self, Engine::Weak<GameMode> gameMode,
                                            AreaProgress progress, bool loadFromSaveSlot) {
    auto context = Ovistat::OpenNewTimerContext("PlayArea_GameModeInitialize");
    gameMode->Initialize("");
    if (gameMode->DefaultPlayerController().RuntimeKeyIsValid()) {
        Engine::RoutineHandle creating = Engine::StartRoutine(self.Get(), CreatePlayerControllerStep(self, gameMode, progress));
        co_await creating;
    }
    if (!gameMode) co_return;
    gameMode->StartArea(self.Get());

    if (dynamic_cast<IStorageObject*>(gameMode.Get()) && loadFromSaveSlot && SaveSlotRef::Active()) {
        progress.BeginStage(0.2f);
        co_await Engine::NextFrame();
        Engine::RoutineHandle loading = Engine::StartRoutine(
            self.Get(), LoadGameModeFromSlot(self, gameMode, progress, Ovistat::OpenNewTimerContext("PlayArea_InitializeArea")));
        co_await loading;
        progress.EndStage();
    }
    Ovistat::CloseTimerContext(context);
}

Engine::Routine PlayArea::CreatePlayerControllerStep(Engine::Weak<PlayArea> /*self*/, Engine::Weak<GameMode> gameMode,
                                                     AreaProgress progress) {
    progress.BeginStage(0.2f);
    auto context = Ovistat::OpenNewTimerContext("PlayArea_GameModeInitialize");
    const std::string key = gameMode->DefaultPlayerController().runtimeKey;
    auto made = Engine::Addressables::InstantiateAsync(key);
    while (!made.IsDone()) {
        progress.Report(made.PercentComplete());
        co_await Engine::NextFrame();
    }
    progress.ReportStageDoneIfShort();
    Engine::GameObject* object = made.Result();
    if (auto* controller = object ? object->GetComponent<PlayerController>() : nullptr) {
        controller->InitializeInput();
        controller->SetEnabled(true);
    } else {
        Debug::LogError("[PlayArea] the player controller template " + key + " gave no PlayerController");
    }
    progress.EndStage();
    Ovistat::CloseTimerContext(context);
}

void PlayArea::StartSpawners() {
    for (SpawnItemInTime* spawner : Engine::FindObjectsOfType<SpawnItemInTime>()) spawner->InitialSpawn();
    for (SpawnItemBasedOnAmount* spawner : Engine::FindObjectsOfType<SpawnItemBasedOnAmount>()) spawner->Initialize();
}

// Loading

Engine::Promise<void> PlayArea::LoadFromSaveSlot(SaveSlot* saveSlot) {
    Engine::Promise<void> promise;
    std::shared_ptr<StorageContainer> storage = saveSlot ? saveSlot->StoragePointer() : nullptr;
    std::shared_ptr<StorageChunk> areaChunk = storage ? GetStorageChunk(*storage) : nullptr;
    if (!areaChunk) {
        Debug::LogWarning("[PlayArea] " + GetGameObject()->GetName() +
                          " has no save slot or no root scene: nothing of it is restored");
        promise.Resolve();
        return promise;
    }
    Engine::RoutineHandle routine =
        Engine::StartRoutine(this, LoadRoutine(this, std::move(areaChunk), std::move(storage), promise));
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

Engine::Routine PlayArea::LoadRoutine(Engine::Weak<PlayArea> self, std::shared_ptr<StorageChunk> areaChunk,
                                      std::shared_ptr<StorageContainer> storage, Engine::Promise<void> promise) {
    co_await Engine::NextFrame();
    const bool neverSaved = areaChunk->GetString(kLastSaved).empty();
    self->RemoveStrayRuntimeActors();

    auto context = Ovistat::OpenNewTimerContext("PlayArea_SpawnActors");
    std::vector<Engine::Promise<Base2DActor*>> restores;
    // Read once: a damaged count is logged once and both walks see the same list.
    const int dynamicCount = BoundedCount(*areaChunk, ListedCount(*areaChunk, kDynamicActorCount, "actor_", 0));
    self->RestoreSceneActors(*areaChunk, *storage, neverSaved, dynamicCount, restores);
    self->RestoreDynamicActors(*areaChunk, *storage, dynamicCount, restores);

    auto waiting = Ovistat::OpenNewTimerContext("PlayArea_WaitForActorPromisesToFinish");
    // A restore that fails is dropped like a finished one; the file it came from is kept aside
    // before the next save replaces it.
    for (const Engine::Promise<Base2DActor*>& restore : restores)
        restore.Catch([storage](const std::string&) { storage->MarkRestoreFailed(); });
    while (!AllSettled(restores)) co_await Engine::NextFrame();
    Ovistat::CloseTimerContext(waiting);
    Ovistat::CloseTimerContext(context);
    promise.Resolve();
}

void PlayArea::RemoveStrayRuntimeActors() {
    const std::vector<Engine::Weak<Base2DActor>> actors = Actors();
    for (const auto& slot : actors) {
        Base2DActor* actor = slot.Get();
        if (!actor) continue;
        const ID::UniqueID* id = actor->UniqueID();
        if (!id) {
            Debug::LogWarning("[PlayArea] cannot determine if actor " + actor->GetGameObject()->GetName() +
                              " is a scene object when loading area.");
            continue;
        }
        if (id->IsSceneObject()) continue;
        Debug::Log("[PlayArea] deleting non-scene actor " + id->ID() + " (" + actor->GetGameObject()->GetName() +
                   ") when loading area; should Randomize on Awake be set to false?");
        // Out of the registry at once: a restore this frame must not find it under its old id.
        RemoveActor(actor);
        Engine::Object::Destroy(actor->GetGameObject());
    }
}

void PlayArea::RestoreSceneActors(StorageChunk& areaChunk, StorageContainer& storage, bool neverSaved, int dynamicCount,
                                  std::vector<Engine::Promise<Base2DActor*>>& restores) {
    const int count = ListedCount(areaChunk, kSceneActorCount, "scene_actor_", -1);
    if (count < 0) return;
    auto context = Ovistat::OpenNewTimerContext("PlayArea_GetSceneActorsPromises");
    // Listed ids, each with its chunk; none for an id listed without one, whose actor then
    // stays as the scene made it (no empty chunk is made for it, to be written back).
    std::unordered_map<std::string, std::shared_ptr<StorageChunk>> saved;
    // An entry that cannot be read may have named any scene actor: then none is deleted for
    // lack of an entry.
    bool unreadable = false;
    for (int n = 0, bounded = BoundedCount(areaChunk, count); n < bounded; ++n) {
        const std::string key = Engine::format("scene_actor_{0}", n);
        std::optional<std::string> id = ListedId(areaChunk, key);
        if (!id) {
            Debug::LogWarning("[PlayArea] " + key + " of chunk " + areaChunk.ID() +
                              " cannot be read; no scene actor is deleted for lack of save data");
            unreadable = true;
            continue;
        }
        if (saved.contains(*id)) {
            Debug::LogWarning("[PlayArea] More than one actor with id " + *id +
                              " present in scene. Ignoring; should only save an actor once per scene.");
            continue;
        }
        const std::string chunkId = "actor:" + *id;
        saved.emplace(std::move(*id), storage.HasChunk(chunkId) ? storage.GetChunk(chunkId) : nullptr);
    }

    const std::unordered_map<std::string, std::string> taken = TakenSceneObjects(areaChunk, storage, dynamicCount);

    std::vector<std::pair<Engine::Weak<Base2DActor>, std::shared_ptr<StorageChunk>>> toRestore;
    const std::vector<Engine::Weak<Base2DActor>> actors = Actors();
    for (auto slot = actors.rbegin(); slot != actors.rend(); ++slot) {
        Base2DActor* actor = slot->Get();
        ID::UniqueID* uniqueId = actor ? actor->UniqueID() : nullptr;
        if (!uniqueId || !uniqueId->IsSceneObject()) continue;
        const std::string id = uniqueId->ID();
        if (auto took = taken.find(id); took != taken.end()) {
            // Taken by a character and saved under its new id: the scene's object is that
            // actor, which the restore of the area's run-time actors then finds here.
            actor->PreviousSceneId = id;
            uniqueId->SetID(took->second);
            AddActor(actor);
            continue;
        }
        if (auto found = saved.find(id); found != saved.end()) {
            if (found->second)
                toRestore.emplace_back(actor, found->second);
            else
                Debug::LogWarning("[PlayArea] scene actor " + id + " is listed without save data; it stays as the scene made it");
            continue;
        }
        if (neverSaved || unreadable) continue;
        if (actor->DontDestroyFromLackOfSaveData()) {
            Debug::Log("[PlayArea] Don't delete " + id + "(" + actor->GetGameObject()->GetName() +
                       " (because it's a vehicle or attachment)");
            continue;
        }
        const std::string marker = "deletedItem:" + id;
        if (storage.HasChunk(marker)) {
            // Its carried-away copy was deleted: it is home again.
            storage.RemoveChunk(marker);
            continue;
        }
        Debug::Log("[PlayArea] deleting scene object " + id + " (" + actor->GetGameObject()->GetName() +
                   ") that has no save data entry.");
        KeepSavedActorsOutOf(actor, saved, taken);
        Engine::Object::Destroy(actor->GetGameObject());
        RemoveActor(actor);
    }
    // Holders are placed before what they hold, which would otherwise move along with them
    // after it had been put where it was saved.
    const auto depth = [](const Engine::Weak<Base2DActor>& actor) {
        int below = 0;
        for (const Engine::Transform* up = actor ? actor->GetTransform()->Parent() : nullptr; up; up = up->Parent()) ++below;
        return below;
    };
    std::stable_sort(toRestore.begin(), toRestore.end(),
                     [&depth](const auto& a, const auto& b) { return depth(a.first) < depth(b.first); });
    for (auto& [actor, chunk] : toRestore) {
        restores.push_back(LoadActor(chunk, true));
        Ovistat::CountInstance("PlayArea_SceneActorLoading");
    }
    Ovistat::CloseTimerContext(context);
}

std::unordered_map<std::string, std::string> PlayArea::TakenSceneObjects(StorageChunk& areaChunk,
                                                                          StorageContainer& storage, int dynamicCount) {
    std::unordered_map<std::string, std::string> taken;
    for (int n = 0; n < dynamicCount; ++n) {
        const std::optional<std::string> listed = ListedId(areaChunk, Engine::format("actor_{0}", n));
        if (!listed || !storage.HasChunk("actor:" + *listed)) continue;
        const std::string& id = *listed;
        const std::shared_ptr<StorageChunk> chunk = storage.GetChunk("actor:" + id);
        if (chunk->GetPropertyType(StorageChunkHelper::PreviousSceneIdKey) != StorageChunk::PropertyType::String) continue;
        const std::string previous = chunk->GetString(StorageChunkHelper::PreviousSceneIdKey);
        if (previous.starts_with(ID::UniqueID::SceneObjectPrefix)) taken.emplace(previous, id);
    }
    return taken;
}

void PlayArea::KeepSavedActorsOutOf(Base2DActor* holder, const std::unordered_map<std::string, std::shared_ptr<StorageChunk>>& saved,
                                    const std::unordered_map<std::string, std::string>& taken) {
    std::vector<Base2DActor*> below;
    holder->GetGameObject()->GetComponentsInChildren(below, true);
    for (Base2DActor* actor : below) {
        const bool savedAlone = saved.contains(actor->ID()) || taken.contains(actor->ID()) ||
                                taken.contains(actor->PreviousSceneId);
        if (actor == holder || !savedAlone) continue;
        // Saved on its own: its restore places it; it must not go with the holder's tree.
        actor->GetTransform()->SetParent(holder->GetTransform()->Parent(), true);
    }
}

void PlayArea::RestoreDynamicActors(StorageChunk& areaChunk, StorageContainer& storage, int dynamicCount,
                                    std::vector<Engine::Promise<Base2DActor*>>& restores) {
    if (dynamicCount <= 0) return;
    auto context = Ovistat::OpenNewTimerContext("PlayArea_GetDynamicActorsPromises");
    const std::string characterKey = _isCharacterKey.Value();
    const std::string vehicleKey = _isVehicleKey.Value();
    for (int n = 0; n < dynamicCount; ++n) {
        const std::string key = Engine::format("actor_{0}", n);
        const std::optional<std::string> listed = ListedId(areaChunk, key);
        if (!listed) {
            Debug::LogWarning("[PlayArea] Tried to get " + key +
                              " from the dynamicActors, but areaChunk.GetString returned empty. Was this object saved "
                              "correctly? Ignoring and continuing.");
            continue;
        }
        const std::string chunkId = "actor:" + *listed;
        if (!storage.HasChunk(chunkId)) {
            // Asking for it would make an empty chunk, written back with every save.
            Debug::LogWarning("[PlayArea] " + key + " names " + *listed + ", which has no save data; ignoring it");
            continue;
        }
        std::shared_ptr<StorageChunk> chunk = storage.GetChunk(chunkId);
        if (!_loadDynamicCharacters && Flagged(*chunk, characterKey)) continue;
        if (!_loadDynamicVehicles && Flagged(*chunk, vehicleKey)) continue;
        Engine::Promise<Base2DActor*> restore = LoadActor(std::move(chunk), false);
        restore.Then([self = Engine::Weak<PlayArea>(this), storage = storage.shared_from_this(), chunkId](Base2DActor* actor) {
            // An actor that could not be made leaves its chunk behind with no list naming it:
            // it is not written back.
            if (!actor) {
                storage->RemoveChunk(chunkId);
                return;
            }
            // A scene object that became this actor, or one the restore made, is registered already.
            if (self && self->FindActor(actor->ID(), true) != actor) self->AddActor(actor);
        });
        restores.push_back(restore);
        Ovistat::CountInstance("PlayArea_DynamicActorLoading");
    }
    Ovistat::CloseTimerContext(context);
}

// Saving

Engine::Promise<void> PlayArea::SaveToSaveSlot(SaveSlot* saveSlot) {
    Engine::Promise<void> promise;
    std::shared_ptr<StorageContainer> storage = saveSlot ? saveSlot->StoragePointer() : nullptr;
    std::shared_ptr<StorageChunk> areaChunk = storage ? GetStorageChunk(*storage) : nullptr;
    if (!areaChunk) {
        Debug::LogWarning("[PlayArea] " + GetGameObject()->GetName() +
                          " has no save slot or no root scene: nothing of it is saved");
        promise.Resolve();
        return promise;
    }
    Engine::RoutineHandle routine = Engine::StartRoutine(
        this, SaveRoutine(this, std::move(areaChunk), std::move(storage), SaveSlotRef(saveSlot), promise));
    // The save routine waits for this promise: an area that goes must not hold it for good.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

Engine::Routine PlayArea::SaveRoutine(Engine::Weak<PlayArea> self, std::shared_ptr<StorageChunk> areaChunk,
                                      std::shared_ptr<StorageContainer> storage, SaveSlotRef slot,
                                      Engine::Promise<void> promise) {
    co_await Engine::NextFrame();
    areaChunk->ClearChunks();
    areaChunk->DeleteAll();
    areaChunk->SetString(kLastSaved, Engine::DateText::Format(SaveClock(), "G"));
    int sceneCount = 0;
    int dynamicCount = 0;
    std::vector<Engine::Promise<void>> saves = self->SaveActors(*areaChunk, *storage, sceneCount, dynamicCount);
    // Settled, not only resolved: a save rejected because its actor went must not stop the file.
    while (!AllSettled(saves)) co_await Engine::NextFrame();
    areaChunk->SetInt(kSceneActorCount, sceneCount);
    areaChunk->SetInt(kDynamicActorCount, dynamicCount);
    Engine::RoutineHandle trays = Engine::StartRoutine(self.Get(), RunTrays(self, slot, true));
    co_await trays;
    promise.Resolve();
}

std::vector<Engine::Promise<void>> PlayArea::SaveActors(StorageChunk& areaChunk, StorageContainer& storage,
                                                        int& sceneCount, int& dynamicCount) {
    std::vector<Engine::Promise<void>> saves;
    const std::vector<Engine::Weak<Base2DActor>> actors = Actors();
    for (const auto& slot : actors) {
        Base2DActor* actor = slot.Get();
        if (!actor) continue;
        const ID::UniqueID* uniqueId = actor->UniqueID();
        if (!uniqueId || uniqueId->ID().empty()) {
            Debug::LogWarning("[PlayArea] Actor " + actor->DisplayName() +
                              " does not have a UniqueID, or it is empty. Not saving this object, continuing.");
            continue;
        }
        // The tray saves what lies in it, and what a character in the tray holds.
        if (InTray(actor)) continue;
        if (Base2DActor* holder = actor->HoldingCharacter(); holder && InTray(holder)) continue;
        // A swap-shop display item not traded yet belongs to the shop, not to the area.
        if (uniqueId->IsNotBoughtStoreItem()) continue;
        const std::string& id = uniqueId->ID();
        if (uniqueId->IsSceneObject())
            areaChunk.SetString(Engine::format("scene_actor_{0}", sceneCount++), id);
        else
            areaChunk.SetString(Engine::format("actor_{0}", dynamicCount++), id);
        saves.push_back(SaveActor(storage.GetChunk("actor:" + id), actor));
    }
    return saves;
}

} // namespace Veltra
