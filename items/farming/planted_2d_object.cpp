/*
 * Keeps crops matched to spawners, both when they are made and after a load. A new crop goes from
 * its spawner into the area and then through BeginHold, which lists it as held and arranges it on
 * a spawner; EndHold and ClearSpawnedActors empty the list again and can end in
 * DestroyWhenHarvested. Save and Load run as routines that refer to the object weakly, check it
 * after a wait before using it again, and resolve their promise on each way out. LoadRoutine fills
 * _savedCropSpawners, and BeginHold reads it when a crop is held again.
 */
#include "items/farming/planted_2d_object.h"

#include "actors/drag/hoistel.h"
#include "actors/draggable_2d_object.h"
#include "actors/draggable_2d_object_spawner.h"
#include "actors/draggable_2d_storage.h"
#include "actors/states/actor_state_machine.h"
#include "core/id/unique_id.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "flow/areas/area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_chunk_helper.h"
#include "items/farming/area_lookup.h"
#include "items/farming/field.h"

#include <algorithm>
#include <unordered_set>

namespace Veltra {

using Quillfen::OvistatContext;
using namespace Draggable2DStorage;

namespace {

constexpr const char* kCurrentState = "current_state";
constexpr const char* kCropCount = "spawned_crop_count";
constexpr float kLookupSeconds = 1;

// Saving and loading both build their keys here, so the two sides agree: index 0 gives
// "spawned_crop_0".
std::string CropKey(int index) { return "spawned_crop_" + std::to_string(index); }

// A missing key and a value of the wrong type both come back as an empty string, which callers
// take as "nothing saved". Only StorageTypeError is handled; another exception passes through.
std::string ReadString(StorageChunk& chunk, const std::string& key) {
    try {
        return chunk.HasKey(key) ? chunk.GetString(key) : std::string();
    } catch (const StorageTypeError&) {
        Engine::Debug::LogWarning("[Planted2DObject] " + key + " is not text; read as none");
        return {};
    }
}

// The result bounds the crop loops of LoadRoutine, so it must not be negative: a stored -2 becomes
// 0, as does a missing or non-numeric count.
int ReadCount(StorageChunk& chunk) {
    try {
        return chunk.HasKey(kCropCount) ? std::max(0, chunk.GetInt(kCropCount)) : 0;
    } catch (const StorageTypeError&) {
        Engine::Debug::LogWarning("[Planted2DObject] spawned_crop_count is not a number; no crops restored");
        return 0;
    }
}

// The spawner's own transform counts too, not only what lies below it.
bool Contains(const Engine::Transform* spawner, const Engine::Transform* transform) {
    return transform == spawner || transform->IsChildOf(spawner);
}

} // namespace

// The range check has to come before the cast: a negative index would turn into a huge size_t.
Base2DActor* Planted2DObject::GetSpawnedActor(int index) const {
    if (index < 0 || index >= SpawnedCropCount()) return nullptr;
    return HeldActors()[static_cast<std::size_t>(index)].Get();
}

// Crops

void Planted2DObject::TriggerCropSpawners() {
    // Works on a copy, because Spawn and the listeners of onSpawnedActor run inside the loop and a
    // change they make to _cropSpawners would invalidate the iteration.
    const std::vector<Engine::Weak<Draggable2DObjectSpawner>> spawners = _cropSpawners;
    for (const Engine::Weak<Draggable2DObjectSpawner>& spawner : spawners) {
        Base2DActor* crop = spawner ? spawner->Spawn() : nullptr;
        // An empty spawner slot ends up here as well as a failed spawn. Only that one crop is
        // skipped; the remaining spawners still get their turn.
        if (!crop || crop->IsDestroyed()) {
            Engine::Debug::LogError("[Planted2DObject] expects spawned crop to be based on Base2DActor");
            continue;
        }
        // An ordinary actor of the area from now on: it is saved with it.
        if (Area* area = CurrentArea(); area && !area->FindActor(crop->ID(), true)) area->AddActor(crop);
        // Held before the event goes out, so listeners already find the crop in the held list and
        // arranged on a spawner if one was free.
        BeginHold(crop, true, false, false);
        onSpawnedActor.Invoke(crop);
    }
}

// Lists the actor as held, then looks for its spawner in this order: the one it already sits
// under, the one it was saved on if that is empty, the first empty one. TriggerCropSpawners comes
// through here with fresh crops, which normally match the first case. The three flags have no
// effect in this override.
void Planted2DObject::BeginHold(Base2DActor* toHold, bool /*adjustRotation*/, bool /*moveImmediately*/,
                                bool /*muteSound*/) {
    if (!toHold || toHold == this) return;
    // Any earlier entry goes first, so holding the same actor twice does not list it twice.
    ForgetHeld(toHold);
    AddHeld(toHold);
    toHold->SetHoldingObject(this);
    RaiseHeldActorsChanged();
    auto* crop = dynamic_cast<Draggable2DObject*>(toHold);
    // Other actors stay held but are not arranged on a spawner.
    if (!crop) return;
    Draggable2DObjectSpawner* free = nullptr;
    // A crop back from a save goes to the spawner it was saved on, when that one is free.
    if (auto saved = _savedCropSpawners.find(toHold->ID()); saved != _savedCropSpawners.end()) {
        // The saved index may not fit the present spawners: index 2 with two spawners fails the
        // range test, free stays null and the loop below picks a place instead. A spawner counts
        // as free when its transform has no children.
        const auto index = static_cast<std::size_t>(saved->second);
        if (index < _cropSpawners.size() && _cropSpawners[index] && _cropSpawners[index]->GetTransform()->ChildCount() == 0)
            free = _cropSpawners[index].Get();
    }
    // Runs even when the saved spawner is free, since a spawner that already contains the crop
    // takes precedence over it.
    for (const Engine::Weak<Draggable2DObjectSpawner>& spawner : _cropSpawners) {
        if (!spawner) continue;
        if (Contains(spawner->GetTransform(), crop->GetTransform())) {
            spawner->ArrangeActorAsIfItJustSpawned(crop);
            return;
        }
        // Keeps the first empty spawner only: with 0 occupied and 1 and 2 empty, the crop goes to
        // 1.
        if (!free && spawner->GetTransform()->ChildCount() == 0) free = spawner.Get();
    }
    if (free) {
        free->ArrangeActorAsIfItJustSpawned(crop);
        return;
    }
    // The crop remains in the held list here; it is just not moved to a spawner.
    Engine::Debug::LogWarning(GetGameObject()->GetName() + " is trying to hold " + crop->GetGameObject()->GetName() +
                              ", but has no free spawners.");
}

// The count is read after the base call and after the listeners, so a listener that makes this
// object hold another crop keeps it from being destroyed.
void Planted2DObject::EndHold(Base2DActor* toDrop) {
    Base2DActor::EndHold(toDrop);
    if (toDrop) onDroppedActor.Invoke(toDrop);
    if (SpawnedCropCount() == 0 && _destroyWhenAllSpawnedCropsGrabbed) DestroyWhenHarvested();
}

// Does not go through EndHold, so onDroppedActor is not invoked for the crops; listeners learn of
// it through the held-actors change alone.
void Planted2DObject::ClearSpawnedActors() {
    ClearHeld();
    RaiseHeldActorsChanged();
    if (_destroyWhenAllSpawnedCropsGrabbed) DestroyWhenHarvested();
}

// The field is emptied while this object still exists, and only then is the object destroyed. The
// search for the field starts at the parent object; without a parent or a field, the object is
// simply destroyed.
void Planted2DObject::DestroyWhenHarvested() {
    if (Engine::GameObject* parent = GetGameObject()->ParentObject())
        if (Field* field = parent->GetComponentInParent<Field>()) field->SetPlantedActor(nullptr);
    Engine::Object::Destroy(GetGameObject());
}

// Save and load

Engine::Promise<void> Planted2DObject::Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                            OvistatContext parentContext) {
    // The lambda captures by reference, so it has to be called before Save returns. The routine it
    // creates takes its arguments by value and can outlive this call.
    return StartStorageRoutine(this, caller, [&](Engine::Promise<void> promise, Engine::Component* owner) {
        return SaveRoutine(this, std::move(parentChunk), promise, owner, parentContext);
    });
}

Engine::Promise<void> Planted2DObject::Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                            OvistatContext parentContext) {
    return StartStorageRoutine(this, caller, [&](Engine::Promise<void> promise, Engine::Component* owner) {
        return LoadRoutine(this, std::move(parentChunk), promise, owner, parentContext);
    });
}

// Writes straight into the caller's chunk: place, parent, current state, the states' own data and
// last the crop ids. A missing area or parent is logged and costs only that part of the save.
Engine::Routine Planted2DObject::SaveRoutine(Engine::Weak<Planted2DObject> self, std::shared_ptr<StorageChunk> chunk,
                                             Engine::Promise<void> promise, Engine::Weak<Engine::Component> caller,
                                             OvistatContext context) {
    co_await Engine::NextFrame();
    if (!self || !chunk) {
        promise.Resolve();
        co_return;
    }
    // Position and rotation go into a sub-chunk named after the area's root scene, so places in
    // different areas do not overwrite each other. The parent's id lies outside it, in the outer
    // chunk.
    if (Area* area = self->CurrentArea()) {
        const std::string areaId = area->RootScene().AssetGUID();
        std::shared_ptr<StorageChunk> inArea = chunk->GetChunk(areaId);
        WriteVector(*inArea->GetChunk("position"), self->GetTransform()->Position());
        WriteRotation(*inArea->GetChunk("rotation"), self->GetTransform()->Rotation());
        chunk->SetString("last_area", areaId);
        // The parent is reached through the draggables. It needs an actor with a UniqueID
        // component, because a load has nothing but the id to find it by.
        Hoistel* draggable = self->Draggable();
        Hoistel* parentDraggable = draggable ? draggable->MyParentHoistelComponent() : nullptr;
        Actor* parent = parentDraggable ? parentDraggable->GetComponent<Actor>() : nullptr;
        if (!parent)
            Engine::Debug::LogError("[Planted2DObject] placed on non-actor draggable; cannot be saved");
        else if (!parent->GetComponent<ID::UniqueID>())
            Engine::Debug::LogError("[Planted2DObject] parent draggable \"" + parent->GetGameObject()->GetName() +
                                    "\" missing UniqueID component; cannot be saved");
        else
            chunk->SetString("parent_draggable", parent->ID());
    } else {
        Engine::Debug::LogError("[Planted2DObject] no active area found; cannot save area-specific actor data");
    }
    if (Engine::Weak<ActorStateMachine> machine = self->StateMachine()) {
        if (const StateMachines::State* current = machine->CurrentState()) chunk->SetString(kCurrentState, current->ID());
        // Runs on the caller while that lives, otherwise on this object.
        const Engine::RoutineHandle states = Engine::StartRoutine(
            caller.Get() ? caller.Get() : self.Get(), StoreStates(true, machine, chunk, caller, context, promise, 0, 1));
        co_await states;
        // The object may have gone while the states were stored, and the held list is read next.
        if (!self) {
            promise.Resolve();
            co_return;
        }
    }
    // Gathering the ids first leaves out crops that no longer exist and keeps the keys without
    // gaps: a held list of A, a gone crop and C gives count 2, with A under key 0 and C under key
    // 1.
    std::vector<std::string> crops;
    for (const Engine::Weak<Base2DActor>& crop : self->HeldActors())
        if (crop) crops.push_back(crop->ID());
    chunk->SetInt(kCropCount, static_cast<int>(crops.size()));
    for (std::size_t i = 0; i < crops.size(); ++i) chunk->SetString(CropKey(static_cast<int>(i)), crops[i]);
    promise.Resolve();
}

// Restores in a fixed order: place, parent, held list, crops on their spawners, and states last. A
// part that is missing or cannot be found is skipped and the load goes on, so the promise is
// resolved even for an incomplete save.
Engine::Routine Planted2DObject::LoadRoutine(Engine::Weak<Planted2DObject> self, std::shared_ptr<StorageChunk> chunk,
                                             Engine::Promise<void> promise, Engine::Weak<Engine::Component> caller,
                                             OvistatContext context) {
    co_await Engine::NextFrame();
    if (!self || !chunk) {
        promise.Resolve();
        co_return;
    }
    Engine::Component* runner = caller.Get() ? caller.Get() : self.Get();
    Engine::Weak<Area> area = self->CurrentArea();
    // Outlives the block below because it is applied once more after the crops are placed. It
    // stays empty when the save has no position for this area.
    std::optional<Engine::Vector3> position;
    if (area) {
        std::shared_ptr<StorageChunk> inArea = chunk->GetChunk(area->RootScene().AssetGUID());
        if (inArea->HasChunk("position")) {
            position = ReadVector(*inArea->GetChunk("position"));
            if (Hoistel* draggable = self->Draggable()) draggable->ImmediatelyUpdatePosition({position->x, position->y});
        }
        if (inArea->HasChunk("rotation")) {
            const Engine::Quaternion rotation = ReadRotation(*inArea->GetChunk("rotation"));
            self->GetTransform()->SetRotation(rotation);
            self->SetTargetRotation(rotation);
        }
        const std::string parentId = ReadString(*chunk, "parent_draggable");
        if (!parentId.empty()) {
            // Shared between this routine and the lookup, so the result stays valid whichever of
            // them ends first.
            auto found = std::make_shared<Engine::Weak<Base2DActor>>();
            const Engine::RoutineHandle lookup =
                Engine::StartRoutine(runner, Farming::FindInArea(area, parentId, kLookupSeconds, found));
            co_await lookup;
            if (!self) {
                promise.Resolve();
                co_return;
            }
            Base2DActor* parent = found->Get();
            // The checks run from "not found" to "refused". The test for itself or something
            // resting on it must precede TryPlace, as such a placement would close a loop of
            // parents.
            Hoistel* parentDraggable = parent ? parent->Draggable() : nullptr;
            if (!parent)
                Engine::Debug::LogWarning("[Planted2DObject] failed to find parent draggable actor " + parentId +
                                          " after timeout; Parenting will be skipped");
            else if (Draggable2DStorage::IsSelfOrResting(*parent, *self))
                Engine::Debug::LogWarning("[Planted2DObject] " + self->ID() + " is not put on " + parentId +
                                          " saved under parent_draggable: it is the object itself or rests on it");
            else if (!parentDraggable || !self->Draggable())
                Engine::Debug::LogWarning("[Planted2DObject] parent actor is not an Base2DActor; Parenting will be skipped");
            else if (!parentDraggable->TryPlace({0, 0, 0}, self->Draggable(), false))
                Engine::Debug::LogWarning("[Planted2DObject] Returned false for TryPlace, is this (" +
                                          self->GetGameObject()->GetName() + ") targeting the correct parent (" +
                                          parent->GetGameObject()->GetName() + ")?");
        }
    } else {
        Engine::Debug::LogError("[Planted2DObject] no active area found; cannot load area-specific actor data");
    }

    const int count = ReadCount(*chunk);
    std::vector<std::string> ids;
    // An unreadable id is kept as an empty entry, so later ids keep their index: in "a", "", "c"
    // the crop c is still number 2.
    for (int i = 0; i < count; ++i) ids.push_back(ReadString(*chunk, CropKey(i)));
    // Crops load beside this object: one that held itself again already is kept, whatever else
    // the list held is forgotten.
    {
        const std::unordered_set<std::string> saved(ids.begin(), ids.end());
        std::vector<Engine::Weak<Base2DActor>> kept;
        // Collected before ClearHeld empties the list being read.
        for (const Engine::Weak<Base2DActor>& held : self->HeldActors())
            if (held && saved.count(held->ID())) kept.push_back(held);
        // Clears the list directly: ClearSpawnedActors could destroy this object in the middle of
        // its load.
        self->ClearHeld();
        for (const Engine::Weak<Base2DActor>& held : kept) self->AddHeld(held.Get());
    }
    // Filled before the waits below, so that a crop held again during them already finds its index
    // in BeginHold. If an id occurs twice, the later index wins. Entries are not removed after
    // use.
    self->_savedCropSpawners.clear();
    for (int i = 0; i < count; ++i)
        if (!ids[static_cast<std::size_t>(i)].empty()) self->_savedCropSpawners[ids[static_cast<std::size_t>(i)]] = i;

    if (count > 0 && area) {
        co_await Engine::NextFrame();
        if (!self) {
            promise.Resolve();
            co_return;
        }
        std::vector<Draggable2DObjectSpawner*> found;
        self->GetGameObject()->GetComponentsInChildren(found, false);
        // Weak references, because a spawner can be destroyed while the lookups wait.
        std::vector<Engine::Weak<Draggable2DObjectSpawner>> spawners(found.begin(), found.end());
        // The lookups run one after another, each with its own limit of 1 s, so three missing
        // crops can delay the load by about 3 s.
        for (int i = 0; i < count; ++i) {
            const std::string& id = ids[static_cast<std::size_t>(i)];
            if (id.empty()) continue;
            auto crop = std::make_shared<Engine::Weak<Base2DActor>>();
            const Engine::RoutineHandle lookup =
                Engine::StartRoutine(runner, Farming::FindInArea(area, id, kLookupSeconds, crop));
            co_await lookup;
            if (!self) {
                promise.Resolve();
                co_return;
            }
            Base2DActor* actor = crop->Get();
            if (!actor) {
                Engine::Debug::LogWarning("[Planted2DCharacter] failed to find spawned crop actor " + id + " after timeout.");
                continue;
            }
            // With three saved crops and two spawners, crop 2 ends here and is not moved.
            if (static_cast<std::size_t>(i) >= spawners.size()) {
                Engine::Debug::LogWarning("[Planted2DObject] " + self->GetGameObject()->GetName() + " has no spawner for crop " +
                                          id + "; it stays where its own load puts it");
                continue;
            }
            Draggable2DObjectSpawner* spawner = spawners[static_cast<std::size_t>(i)].Get();
            if (spawner && actor->Draggable()) {
                const Engine::Vector3 at = spawner->GetTransform()->Position();
                actor->Draggable()->ImmediatelyUpdatePosition({at.x, at.y});
            }
        }
        // Clears what the spawners still carry from before the load. A child survives only if it
        // has a Base2DActor that is in the held list by now.
        for (const Engine::Weak<Draggable2DObjectSpawner>& spawner : spawners) {
            if (!spawner) continue;
            Engine::Transform* transform = spawner->GetTransform();
            // Goes backwards, so a child that is removed does not shift the ones still to be
            // visited.
            for (int c = transform->ChildCount() - 1; c >= 0; --c) {
                Engine::GameObject* child = transform->GetChild(c)->GetGameObject();
                const auto* crop = child->GetComponent<Base2DActor>();
                const auto& held = self->HeldActors();
                const bool kept = crop && std::find(held.begin(), held.end(), crop) != held.end();
                if (!kept) Engine::Object::Destroy(child);
            }
        }
        // Placing the object on its parent may have moved it since the first time.
        if (position)
            if (Hoistel* draggable = self->Draggable()) draggable->ImmediatelyUpdatePosition({position->x, position->y});
    }

    if (Engine::Weak<ActorStateMachine> machine = self->StateMachine()) {
        const std::string current = ReadString(*chunk, kCurrentState);
        const Engine::RoutineHandle states =
            Engine::StartRoutine(runner, StoreStates(false, machine, chunk, caller, context, promise, 0.5f, 0.5f));
        co_await states;
        // The saved state is entered after the states' data has been loaded. Only the machine and
        // a local string are used after the wait, so it is the machine that is checked here.
        if (machine && !current.empty()) machine->ChangeState(std::string_view(current));
    }
    promise.Resolve();
}

} // namespace Veltra
