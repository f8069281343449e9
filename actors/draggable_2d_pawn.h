#pragma once

#include "actors/base_2d_actor.h"
#include "core/time/time_scale_type.h"
#include "engine/async/routine.h"
#include "flow/save/i_storage_object.h"

#include <cstddef>
#include <vector>

namespace Veltra {

// The actor of creatures and machines: characters, animals, vehicles. It remembers how fast it
// was dragged over the last moments, and saves its place per area in its own format.
class Draggable2DPawn : public Base2DActor, public IStorageObject {
public:
    static constexpr float SecondsToKeepMovementMemory = 0.8f;

    // One grabbed frame: when (time since the scene loaded) and |velocity x| then.
    struct RememberedMovement {
        float TimeSinceStartup = 0;
        float MovementDelta = 0;
    };

    // Raised when the pawn's own load work has ended.
    Engine::Weak<Engine::VoidGameEvent> _onLoadRoutineCompleted;

    Veltra::TimeScaleType TimeScaleType() const { return _timeScaleType; }
    void SetTimeScaleType(Veltra::TimeScaleType type) { _timeScaleType = type; }
    // World units per second of the pawn's channel while grabbed; zero otherwise.
    Engine::Vector3 Velocity() const { return _velocity; }
    // The sum of the remembered |velocity x|.
    float TotalMovementOverLastTrackedTime() const;
    std::size_t RememberedMovementCount() const { return _movementOverTime.size() - _oldestMovement; }

    // The movement memory: run every frame after the base per-frame step.
    void ManageRememberedMovement();

    // Start SaveRoutine or LoadRoutine on `caller`; the routine settles the promise.
    Engine::Promise<void> Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;
    Engine::Promise<void> Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                               Quillfen::OvistatContext parentContext) override;
    // Subclasses write their own keys first, then run this one to its end.
    virtual Engine::Routine SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                        Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext);
    Engine::Routine LoadRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext);
    // Subclasses run this one to its end first, then read their own keys. Settles nothing.
    virtual Engine::Routine LoadActorDataRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                 Engine::Weak<Engine::Component> caller,
                                                 Quillfen::OvistatContext parentContext);

protected:
    void OnUpdate() override;

private:
    Veltra::TimeScaleType _timeScaleType = Veltra::TimeScaleType::Player;
    Engine::Vector3 _velocity{0, 0, 0};
    Engine::Vector3 _lastPosition{0, 0, 0};
    // Whether the last memory update saw the pawn grabbed.
    bool _trackingDrag = false;
    // Oldest first from _oldestMovement; the front is compacted away now and then.
    std::vector<RememberedMovement> _movementOverTime;
    std::size_t _oldestMovement = 0;
};

} // namespace Veltra
