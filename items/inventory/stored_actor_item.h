#pragma once

// An item that can swallow a whole actor and give it back: StoreActor saves the actor into the
// item's own storage container (chunk "__actor", with "id" and "factory_key" beside what the
// actor writes) and lets it go; CreateStoredActor makes it again through the first active
// factory and loads it, as often as asked, until the next store or ClearStoredActor.
//
// The item's own save chunk:
//
//     "position" {x, y, z}, "rotation" {w, x, y, z}   chunks  its world pose
//     "current_state", "state:" + id                  its machine, when it has one
//     "__stored_actor"                                chunk   a copy of "__actor"; emptied by a
//                                                             save while nothing is stored
//
// Nothing here rejects a promise: a failure is logged and resolves, with none for a creation.

#include "engine/async/promise.h"
#include "engine/async/routine.h"
#include "flow/save/i_storage_object.h"
#include "items/inventory/item.h"

#include <memory>

namespace Engine {
class Transform;
}

namespace Veltra {
class ActorFactoryCollection;
class Base2DActor;
class StorageContainer;
} // namespace Veltra

namespace Veltra::Inventories {

class StoredActorItem : public Item, public IStorageObject {
public:
    static constexpr const char* ActorChunkID = "__actor";
    static constexpr const char* StoredActorKey = "__stored_actor";

    // Set in the editor.
    Engine::Weak<ActorFactoryCollection> _actorFactories;

    ActorFactoryCollection* ActorFactories() const { return _actorFactories.Get(); }
    // Created empty on first use; part of no save slot.
    StorageContainer& ActorStorage();
    bool HasStoredActor() const;

    // The actor is checked before the stored one is replaced, and destroyed (when asked) only
    // once its save resolved; a refused or failed store keeps what was stored before.
    Engine::Promise<void> StoreActor(Actor* actor, bool destroyOnComplete);
    // Resolves with the actor made again under `parent`, or none.
    Engine::Promise<Base2DActor*> CreateStoredActor(Engine::Transform* parent);
    void ClearStoredActor();

    Engine::Promise<void> Save(std::shared_ptr<StorageChunk> chunk, Engine::Component* caller,
                               Quillfen::OvistatContext context) override;
    Engine::Promise<void> Load(std::shared_ptr<StorageChunk> chunk, Engine::Component* caller,
                               Quillfen::OvistatContext context) override;
    // The item while it is in the world, else the owner of its slot; none when neither.
    virtual Engine::Component* ActiveCoroutineTarget();

protected:
    // Whether the copy of the stored actor travels with the item's own save.
    virtual bool SavesStoredActor() const { return true; }
    // Moves the item to a loaded position (the draggable kind also tells its drag component).
    virtual void PlaceAt(Engine::Vector3 position);

private:
    static Engine::Routine StoreRoutine(Engine::Weak<StoredActorItem> self, Engine::Weak<Actor> actor,
                                        bool destroyOnComplete, Engine::Promise<void> promise);
    static Engine::Routine CreateRoutine(Engine::Weak<StoredActorItem> self, Engine::Weak<Engine::Transform> parent,
                                         Engine::Promise<Base2DActor*> promise);
    static Engine::Routine SaveRoutine(Engine::Weak<StoredActorItem> self, std::shared_ptr<StorageChunk> chunk,
                                       Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext context,
                                       Engine::Promise<void> promise);
    static Engine::Routine LoadRoutine(Engine::Weak<StoredActorItem> self, std::shared_ptr<StorageChunk> chunk,
                                       Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext context,
                                       Engine::Promise<void> promise);

    std::shared_ptr<StorageContainer> _actorStorage;
};

} // namespace Veltra::Inventories
