/*
 * Keeps the save of an actor inside an item and can make the actor again from it. Storing lets the
 * actor save itself into a chunk that the item then holds; creating asks a factory for a new actor
 * and lets it load that chunk. The item's own Save and Load cover its place, rotation and states,
 * and copy the stored actor's chunk where SavesStoredActor allows it. Each operation starts a
 * coroutine and returns a promise. Failures are mostly logged and resolve the promise too, so a
 * resolved promise alone does not prove success.
 */
#include "items/inventory/stored_actor_item.h"

#include "actors/base_2d_actor.h"
#include "actors/draggable_2d_storage.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/base_actor_factory.h"
#include "actors/states/actor_state_machine.h"
#include "core/id/unique_id.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "flow/areas/area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "items/inventory/inventory.h"

#include <cmath>
#include <vector>

namespace Veltra::Inventories {

namespace {

// A value of the wrong kind in a damaged save reads as missing.
std::string ReadText(const StorageChunk& chunk, const char* key) {
    try {
        return chunk.GetString(key);
    } catch (const StorageTypeError&) {
        return {};
    }
}

float ReadFloat(const StorageChunk& chunk, const char* key, float fallback) {
    try {
        const float value = chunk.HasKey(key) ? chunk.GetFloat(key) : fallback;
        // NaN and infinity also give the fallback, so a damaged number does not reach the item's
        // transform.
        return std::isfinite(value) ? value : fallback;
    } catch (const StorageTypeError&) {
        return fallback;
    }
}

// Child chunks and plain values are cleared separately; both must go for IsEmpty to hold
// afterwards.
void Empty(StorageChunk& chunk) {
    chunk.ClearChunks();
    chunk.DeleteAll();
}

// LoadRoutine takes this state as the sign that the item held no actor when it was saved.
bool IsEmpty(const StorageChunk& chunk) { return chunk.Values().empty() && chunk.ChunkCount() == 0; }

// Replaces everything of `target` by a copy of `source`.
void CopyInto(StorageChunk& target, const StorageChunk& source) {
    // Emptied first so that no key of an actor stored earlier survives beside the new data.
    Empty(target);
    target.Combine(source, true);
}

} // namespace

// The container is made on first use, so an item that has held nothing may have none;
// HasStoredActor and ClearStoredActor therefore test the pointer instead of calling this.
StorageContainer& StoredActorItem::ActorStorage() {
    if (!_actorStorage) _actorStorage = std::make_shared<StorageContainer>();
    return *_actorStorage;
}

bool StoredActorItem::HasStoredActor() const { return _actorStorage && _actorStorage->HasChunk(ActorChunkID); }

void StoredActorItem::ClearStoredActor() {
    if (_actorStorage) _actorStorage->ClearChunks();
}

Engine::Component* StoredActorItem::ActiveCoroutineTarget() {
    // A hidden item cannot run coroutines itself, so the owner of its inventory stands in. The
    // result is null when an inactive item is in no slot or the owner is not a component.
    if (GetGameObject()->ActiveInHierarchy()) return this;
    const InventorySlot* slot = GetSlot();
    const Inventory* inventory = slot ? slot->GetInventory() : nullptr;
    return inventory ? dynamic_cast<Engine::Component*>(inventory->Owner()) : nullptr;
}

void StoredActorItem::PlaceAt(Engine::Vector3 position) { GetTransform()->SetPosition(position); }

// Storing

Engine::Promise<void> StoredActorItem::StoreActor(Actor* actor, bool destroyOnComplete) {
    Engine::Promise<void> promise;
    Engine::RoutineHandle routine = Engine::StartRoutine(this, StoreRoutine(this, actor, destroyOnComplete, promise));
    // The routine may already have settled the promise, for instance when the actor cannot be
    // stored; only a pending one is tied to the routine.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

Engine::Routine StoredActorItem::StoreRoutine(Engine::Weak<StoredActorItem> self, Engine::Weak<Actor> actor,
                                              bool destroyOnComplete, Engine::Promise<void> promise) {
    // The cast gives null for an actor that is gone as well as for one without the interface, so
    // one test covers both.
    auto* storable = dynamic_cast<IStorageObject*>(actor.Get());
    if (!self || !storable) {
        Engine::Debug::LogError("[StoredActorItem] cannot store actor in item that does not implement IStorageObject");
        promise.Resolve();
        co_return;
    }
    // Written aside and swapped in only once the actor's save resolved.
    auto fresh = std::make_shared<StorageContainer>();
    std::shared_ptr<StorageChunk> chunk = fresh->GetChunk(ActorChunkID);
    const ActorTemplate* kind = actor->Template();
    const std::string factoryKey = kind ? kind->addressableLocation : std::string();
    if (factoryKey.empty())
        Engine::Debug::LogWarning("[StoredActorItem] stored actor has no factory key set");
    // Both values are written beside the actor's own data because CreateRoutine needs them before
    // an actor exists to load anything: the key to ask the factory, the id to restore the
    // identity.
    chunk->SetString("id", actor->ID());
    chunk->SetString("factory_key", factoryKey);
    Engine::Promise<void> saved = storable->Save(chunk, self.Get(), {});
    // Starts below any real progress so that a first report of 0 goes through; repeats are
    // dropped. Reports of 0, 0.5, 0.5 and 1 pass on as 0, 0.5 and 1.
    float last = -1;
    saved.Progress([promise, last](float p) mutable {
        if (p != last) promise.ReportProgress(p);
        last = p;
    });
    co_await saved;
    if (!self) {
        promise.Resolve();
        co_return;
    }
    // The wait also ends when the save fails, so the outcome is read from the promise. On failure
    // the new container is dropped, and the item keeps what it held before.
    if (!saved.IsResolved()) {
        Engine::Debug::LogError("[StoredActorItem] the actor's save failed; it stays where it is: " + saved.Error());
        promise.Resolve();
        co_return;
    }
    self->_actorStorage = fresh;
    // Destroyed only after the swap, so the actor's save is in the item before the actor itself
    // goes. The handle is tested because the actor may have vanished during the wait.
    if (destroyOnComplete && actor) Engine::Object::Destroy(actor->GetGameObject());
    promise.Resolve();
}

// Making again

Engine::Promise<Base2DActor*> StoredActorItem::CreateStoredActor(Engine::Transform* parent) {
    Engine::Promise<Base2DActor*> promise;
    Engine::RoutineHandle routine = Engine::StartRoutine(this, CreateRoutine(this, parent, promise));
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

Engine::Routine StoredActorItem::CreateRoutine(Engine::Weak<StoredActorItem> self, Engine::Weak<Engine::Transform> parent,
                                               Engine::Promise<Base2DActor*> promise) {
    ActorFactoryCollection* factories = self ? self->_actorFactories.Get() : nullptr;
    // Only one factory is asked, the first that is active and enabled; there is no second try with
    // another.
    BaseActorFactory* factory = factories ? factories->FirstActiveAndEnabled() : nullptr;
    if (!factory) {
        Engine::Debug::LogError("[StoredActorItem] no actor factories found");
        promise.Resolve(nullptr);
        co_return;
    }
    // The shared pointer keeps this data alive through both waits, even if another actor is stored
    // in the item meanwhile and its container is replaced.
    std::shared_ptr<StorageChunk> chunk = self->ActorStorage().GetChunk(ActorChunkID);
    const std::string id = ReadText(*chunk, "id");
    const std::string factoryKey = ReadText(*chunk, "factory_key");
    // Without a key no factory can tell what to make. An item that holds no actor ends here too.
    if (factoryKey.empty()) {
        Engine::Debug::LogError("[StoredActorItem] stored actor has empty factory key");
        promise.Resolve(nullptr);
        co_return;
    }
    Engine::Promise<Base2DActor*> made = factory->CreateActor(factoryKey, parent.Get());
    // Making the actor fills the first half of the progress and loading it the second: 0.6 from
    // the factory is reported as 0.3, and 0.6 from the load as 0.8.
    made.Progress([promise](float p) { promise.ReportProgress(p * 0.5f); });
    co_await made;
    Base2DActor* actor = made.IsResolved() ? made.Value() : nullptr;
    if (!self || !actor) {
        promise.Resolve(nullptr);
        co_return;
    }
    // A copy never takes the id of an actor that is still in the world.
    bool taken = false;
    // The new actor is left out of the search so that it cannot clash with itself, and an empty
    // saved id counts as not taken.
    for (Actor* other : Engine::FindObjectsOfType<Actor>())
        if (const auto* unique = other->GetComponent<ID::UniqueID>(); other != actor && unique && !id.empty() && unique->ID() == id)
            taken = true;
    // The id is settled before the area is asked below, since the area finds actors by id.
    if (taken)
        Engine::Debug::LogWarning("[StoredActorItem] an actor with id " + id + " is in the world already; the new one keeps its own");
    else if (ID::UniqueID* unique = actor->UniqueID(); unique && !id.empty())
        unique->SetID(id);
    // Made here, not found: it joins the area as the area's own restores do, or the area's
    // next save leaves it out and it is lost.
    if (Area* area = actor->CurrentArea(); area && area->FindActor(actor->ID(), true) != actor) area->AddActor(actor);
    auto* storable = dynamic_cast<IStorageObject*>(actor);
    // An actor that cannot load is still handed to the caller, just without its saved data.
    if (!storable) {
        Engine::Debug::LogError("[StoredActorItem] stored actor does not implement IStorageObject");
        promise.Resolve(actor);
        co_return;
    }
    Engine::Promise<void> loaded = storable->Load(chunk, self.Get(), {});
    loaded.Progress([promise](float p) { promise.ReportProgress(0.5f + p * 0.5f); });
    co_await loaded;
    // The plain pointer dates from before the wait, so the result is taken from the factory's
    // promise again.
    promise.Resolve(made.IsResolved() ? made.Value() : nullptr);
}

// The item's own save

Engine::Promise<void> StoredActorItem::Save(std::shared_ptr<StorageChunk> chunk, Engine::Component* caller,
                                            Quillfen::OvistatContext context) {
    Engine::Promise<void> promise;
    // The caller runs the routine when there is one, which lets an item that is inactive in a slot
    // be saved; otherwise the item runs it.
    Engine::Component* runner = caller ? caller : this;
    Engine::RoutineHandle routine = Engine::StartRoutine(runner, SaveRoutine(this, std::move(chunk), runner, context, promise));
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

Engine::Promise<void> StoredActorItem::Load(std::shared_ptr<StorageChunk> chunk, Engine::Component* caller,
                                            Quillfen::OvistatContext context) {
    Engine::Promise<void> promise;
    Engine::Component* runner = caller ? caller : this;
    Engine::RoutineHandle routine = Engine::StartRoutine(runner, LoadRoutine(this, std::move(chunk), runner, context, promise));
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

Engine::Routine StoredActorItem::SaveRoutine(Engine::Weak<StoredActorItem> self, std::shared_ptr<StorageChunk> chunk,
                                             Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext context,
                                             Engine::Promise<void> promise) {
    if (!self || !chunk) {
        promise.Resolve();
        co_return;
    }
    // Place and rotation are read before the first wait, while the item is known to exist.
    const Engine::Vector3 at = self->GetTransform()->Position();
    const Engine::Quaternion turn = self->GetTransform()->Rotation();
    std::shared_ptr<StorageChunk> position = chunk->GetChunk("position");
    position->SetFloat("x", at.x);
    position->SetFloat("y", at.y);
    position->SetFloat("z", at.z);
    std::shared_ptr<StorageChunk> rotation = chunk->GetChunk("rotation");
    rotation->SetFloat("w", turn.w);
    rotation->SetFloat("x", turn.x);
    rotation->SetFloat("y", turn.y);
    rotation->SetFloat("z", turn.z);
    if (ActorStateMachine* machine = self->StateMachine()) {
        // The current state is stored by id, apart from the data of the states, so that
        // LoadRoutine can enter it once that data is back.
        if (const StateMachines::State* current = machine->CurrentState()) chunk->SetString("current_state", current->ID());
        // As a placed actor's; nobody follows their progress here.
        Engine::RoutineHandle states =
            Engine::StartRoutine(caller.Get() ? caller.Get() : self.Get(),
                                 Draggable2DStorage::StoreStates(true, machine, chunk, caller, context, {}, 0, 0));
        co_await states;
    }
    // The item may be gone after the wait for its states; its place is then already written and
    // only the stored actor is left out.
    if (self && self->SavesStoredActor()) {
        // The data is copied, not shared, so storing another actor later does not change a save
        // already written.
        if (self->HasStoredActor())
            CopyInto(*chunk->GetChunk(StoredActorKey), *self->_actorStorage->GetChunk(ActorChunkID));
        else if (chunk->HasChunk(StoredActorKey))
            // A slot keeps what a save does not write: an actor stored and taken out since the
            // last save would otherwise come back into the item at the next load.
            Empty(*chunk->GetChunk(StoredActorKey));
    }
    promise.Resolve();
}

Engine::Routine StoredActorItem::LoadRoutine(Engine::Weak<StoredActorItem> self, std::shared_ptr<StorageChunk> chunk,
                                             Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext context,
                                             Engine::Promise<void> promise) {
    if (!self || !chunk) {
        promise.Resolve();
        co_return;
    }
    // Without this chunk the item stays where it is. With it, each bad or missing axis becomes 0:
    // x of 3, a damaged y and no z give (3, 0, 0).
    if (chunk->HasChunk("position")) {
        const StorageChunk& position = *chunk->GetChunk("position");
        self->PlaceAt({ReadFloat(position, "x", 0), ReadFloat(position, "y", 0), ReadFloat(position, "z", 0)});
    }
    if (chunk->HasChunk("rotation")) {
        const StorageChunk& rotation = *chunk->GetChunk("rotation");
        // The fallback of 1 for w turns a chunk without usable numbers into the identity rotation
        // (0, 0, 0, 1).
        const Engine::Quaternion turn(ReadFloat(rotation, "x", 0), ReadFloat(rotation, "y", 0), ReadFloat(rotation, "z", 0),
                                      ReadFloat(rotation, "w", 1));
        // An all-zero rotation is none.
        if (turn.x != 0 || turn.y != 0 || turn.z != 0 || turn.w != 0) self->GetTransform()->SetRotation(turn);
    }
    if (ActorStateMachine* machine = self->StateMachine()) {
        const std::string current = ReadText(*chunk, "current_state");
        Engine::RoutineHandle states =
            Engine::StartRoutine(caller.Get() ? caller.Get() : self.Get(),
                                 Draggable2DStorage::StoreStates(false, machine, chunk, caller, context, {}, 0, 0));
        // The states get their data back first and the current one is entered afterwards, so it
        // starts from loaded data. The machine is fetched anew because the earlier pointer may not
        // outlive the wait.
        co_await states;
        if (self && !current.empty())
            if (ActorStateMachine* still = self->StateMachine()) still->ChangeState(current);
    }
    // Three cases: no chunk leaves the item's stored actor as it is, an empty chunk clears it, and
    // a filled one replaces it whole.
    if (self && self->SavesStoredActor() && chunk->HasChunk(StoredActorKey)) {
        const StorageChunk& stored = *chunk->GetChunk(StoredActorKey);
        // Emptied by a save while the item held nothing.
        if (IsEmpty(stored))
            self->ClearStoredActor();
        else
            CopyInto(*self->ActorStorage().GetChunk(ActorChunkID), stored);
    }
    promise.Resolve();
}

} // namespace Veltra::Inventories
