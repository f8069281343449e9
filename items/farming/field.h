#pragma once

// A plot that holds at most one planted object; it enters its planted or unplanted state as
// the planted object comes and goes, and saves which one it holds ("planted_actor") with its
// states. Loading finds the planted object again by id, for up to 1 s of level time.

#include "actors/static_2d_object.h"
#include "engine/assets/value_reference.h"
#include "engine/assets/wired_event.h"
#include "flow/save/i_storage_object.h"

namespace Veltra {

class Planted2DObject;

class Field : public Static2DObject, public IStorageObject {
public:
    // Set in the editor.
    Engine::StringReference _plantedStateID;
    // Also the state a load takes when the save holds none.
    Engine::StringReference _unplantedStateID;
    Engine::WiredEvent<> onPlanted;
    Engine::WiredEvent<> onUnPlanted;

    Planted2DObject* PlantedActor() const { return _plantedActor.Get(); }
    void SetPlantedActor(Planted2DObject* planted);

    Engine::Promise<void> Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;
    Engine::Promise<void> Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;

protected:
    // Enters the state of what it holds by then: the machine's first state need not be it.
    void OnStart() override;
    static Engine::Routine SaveRoutine(Engine::Weak<Field> self, std::shared_ptr<StorageChunk> chunk,
                                       Engine::Promise<void> promise, Engine::Weak<Engine::Component> caller,
                                       Quillfen::OvistatContext context);
    static Engine::Routine LoadRoutine(Engine::Weak<Field> self, std::shared_ptr<StorageChunk> chunk,
                                       Engine::Promise<void> promise, Engine::Weak<Engine::Component> caller,
                                       Quillfen::OvistatContext context);

private:
    Engine::Weak<Planted2DObject> _plantedActor;
};

} // namespace Veltra
