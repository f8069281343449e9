/*
 * Hands a vehicle its draggable part at start and puts that part back on its root on request. The
 * reset runs before BeginHold, so the vehicle takes hold of a part already moved to its root.
 */
#include "actors/vehicles/vehicle_attachment.h"

#include "actors/drag/hoistel.h"
#include "actors/draggable_2d_object.h"
#include "actors/vehicles/vehicle.h"
#include "engine/core/transform.h"

namespace Veltra {

void VehicleAttachment::Initialize(Vehicle* vehicle) {
    _vehicle = vehicle;
    _draggableObject = _draggableObjectInScene.Get();
    ResetDraggableObject();
    if (Draggable2DObject* object = _draggableObject.Get(); object && vehicle) vehicle->BeginHold(object, true, false, true);
}

void VehicleAttachment::ResetDraggableObject() {
    Draggable2DObject* object = _draggableObject.Get();
    Base2DActor::Hoistel* draggable = object ? object->Draggable() : nullptr;
    if (!draggable) return;
    // Position updates stay off afterwards, as nothing in this class turns them on again. Without
    // a root the target is the object's own position.
    draggable->SetPositionUpdatesEnabled(false);
    Engine::Transform* root = _draggableObjectRoot ? _draggableObjectRoot.Get() : object->GetTransform();
    const Engine::Vector3 at = root->Position();
    draggable->ImmediatelyUpdatePosition({at.x, at.y});
}

} // namespace Veltra
