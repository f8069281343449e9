#pragma once

// A pawn that turns toward the way it is dragged and keeps its facing in the save ("direction",
// +1 right, -1 left). The facing shows on _flipPoint, when set, as the sign of its horizontal
// scale; without one the pawn still tracks and saves it.

#include "actors/draggable_2d_pawn.h"

#include <cstdint>
#include <memory>

namespace Veltra {

class OrientatingActor : public Draggable2DPawn {
public:
    // Set in the editor.
    Engine::Weak<Engine::Transform> _flipPoint;

    std::int32_t Direction() const { return _direction; }
    void Orientate(bool isRightwardFacing);

    void OnDragged(const IDraggedEventData& data) override;
    Engine::Routine SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                Engine::Weak<Engine::Component> caller, Quillfen::OvistatContext parentContext) override;
    Engine::Routine LoadActorDataRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                         Engine::Weak<Engine::Component> caller,
                                         Quillfen::OvistatContext parentContext) override;

private:
    std::int32_t _direction = 1;
};

} // namespace Veltra
