/*
 * Adds a facing to a draggable pawn: _direction is the value kept, and the flip point only
 * displays it. Drags and loads both go through Orientate, which updates the two together, while
 * saving reads _direction alone. The save and load overrides hand over to Facing, which runs the
 * base pawn's routines.
 */
#include "actors/presentation/orientating_actor.h"

#include "actors/presentation/facing.h"
#include "engine/core/transform.h"
#include "flow/save/storage_chunk.h"

#include <optional>
#include <utility>

namespace Veltra {

void OrientatingActor::Orientate(bool isRightwardFacing) {
    _direction = Facing::Orientate(_flipPoint.Get(), isRightwardFacing);
}

void OrientatingActor::OnDragged(const IDraggedEventData& data) {
    // The base handles the drag first, so the velocity read next is the one that stands after it.
    Draggable2DPawn::OnDragged(data);
    if (const std::optional<bool> rightward = Facing::OfDrag(Velocity().x)) Orientate(*rightward);
}

Engine::Routine OrientatingActor::SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                              Engine::Weak<Engine::Component> caller,
                                              Quillfen::OvistatContext parentContext) {
    return Facing::SavePawn(this, _direction, std::move(chunk), std::move(promise), std::move(caller), parentContext);
}

Engine::Routine OrientatingActor::LoadActorDataRoutine(std::shared_ptr<StorageChunk> chunk,
                                                       Engine::Promise<void> promise,
                                                       Engine::Weak<Engine::Component> caller,
                                                       Quillfen::OvistatContext parentContext) {
    // The callback runs only after the load has been awaited, when this pawn may be gone, so it
    // captures a weak reference instead of a raw pointer.
    const Engine::Weak<OrientatingActor> self = this;
    return Facing::LoadPawn(
        this, [self](bool rightward) { if (self) self->Orientate(rightward); }, std::move(chunk), std::move(promise),
        std::move(caller), parentContext);
}

} // namespace Veltra
