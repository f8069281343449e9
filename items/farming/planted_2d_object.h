#pragma once

// What grows in a field: it makes its crops on its crop spawners (TriggerCropSpawners, called by
// its wiring), holds them in its held list until a hand takes them or a harvest clears them,
// and removes itself, emptying its field, once the last one is gone. It saves its place, its
// field, its states and the ids of its crops; a load puts each crop back on its spawner while
// the crops' own loads hold them again.

#include "actors/static_2d_object.h"
#include "engine/assets/wired_event.h"
#include "flow/save/i_storage_object.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Veltra {

class Draggable2DObjectSpawner;

class Planted2DObject : public Static2DObject, public IStorageObject {
public:
    // Set in the editor: one per crop place, in spawning order.
    std::vector<Engine::Weak<Draggable2DObjectSpawner>> _cropSpawners;
    bool _destroyWhenAllSpawnedCropsGrabbed = true;
    // With the crop.
    Engine::WiredEvent<Base2DActor*> onSpawnedActor;
    Engine::WiredEvent<Base2DActor*> onDroppedActor;

    const std::vector<Engine::Weak<Draggable2DObjectSpawner>>& CropSpawners() const { return _cropSpawners; }
    int SpawnedCropCount() const { return static_cast<int>(HeldActors().size()); }
    // None past the end or for a crop that went.
    Base2DActor* GetSpawnedActor(int index) const;

    void TriggerCropSpawners();
    // Empties the held list (the harvest destroyed the crops) and goes when set to.
    void ClearSpawnedActors();
    // Empties its field and destroys its object.
    void DestroyWhenHarvested();

    void BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool muteSound) override;
    void EndHold(Base2DActor* toDrop) override;

    Engine::Promise<void> Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;
    Engine::Promise<void> Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;

protected:
    static Engine::Routine SaveRoutine(Engine::Weak<Planted2DObject> self, std::shared_ptr<StorageChunk> chunk,
                                       Engine::Promise<void> promise, Engine::Weak<Engine::Component> caller,
                                       Quillfen::OvistatContext context);
    static Engine::Routine LoadRoutine(Engine::Weak<Planted2DObject> self, std::shared_ptr<StorageChunk> chunk,
                                       Engine::Promise<void> promise, Engine::Weak<Engine::Component> caller,
                                       Quillfen::OvistatContext context);

private:
    // The spawner a loaded crop was saved on, by the crop's id, for its hold to come back to.
    std::unordered_map<std::string, int> _savedCropSpawners;
};

} // namespace Veltra
