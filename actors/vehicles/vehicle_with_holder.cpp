/*
 * Puts an actor on a vehicle's holder transform. Characters are handed to Place and go no further.
 * Anything else is recorded as held, parented to the holder and reset to its origin before the
 * hold parameters are applied. Without a holder, such an actor is left as it was and a warning is
 * logged.
 */
#include "actors/vehicles/vehicle_with_holder.h"

#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace Veltra {

void VehicleWithHolder::BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool /*muteSound*/) {
    if (!toHold || toHold == this) return;
    if (auto* character = dynamic_cast<Draggable2DCharacter*>(toHold)) {
        Place(character, false);
        return;
    }
    Engine::Transform* holder = _holderTransform.Get();
    if (!holder) {
        Engine::Debug::LogWarning("[VehicleWithHolder] " + GetGameObject()->GetName() + " has no holder transform to hold " +
                                  toHold->GetGameObject()->GetName() + " on");
        return;
    }
    Hoistel* draggable = toHold->Draggable();
    if (draggable) draggable->SetPositionUpdatesEnabled(false);
    AddHeld(toHold);
    toHold->SetHoldingObject(this);
    if (draggable)
        draggable->SetParent(holder);
    else
        Reparent(toHold->GetTransform(), holder);
    Engine::Transform* transform = toHold->GetTransform();
    const Engine::Quaternion rotation = Engine::Quaternion::Euler(toHold->DropRotationOffset());
    // Written after the parenting, so these values are relative to the holder: the actor sits at
    // its origin, turned only by its drop rotation offset.
    transform->SetLocalScale({1, 1, 1});
    transform->SetLocalRotation(rotation);
    transform->SetLocalPosition({0, 0, 0});
    Hoistel* own = Draggable();
    if (Hoistel* parent = own ? own->MyParentHoistelComponent() : nullptr)
        if (Base2DActor* parentActor = parent->Actor()) parentActor->UpdateSortingLayers(std::nullopt, true);
    ApplyHeldObjectParameters(toHold, {0, 0, 0}, rotation, adjustRotation, moveImmediately);
}

} // namespace Veltra
