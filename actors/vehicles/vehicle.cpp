#include "actors/vehicles/vehicle.h"

#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "engine/core/transform.h"

namespace Veltra {

void Vehicle::Place(Draggable2DCharacter* character, bool /*muteSound*/) {
    if (!character) return;
    if (Draggable2DCharacter* seated = HeldCharacter(); seated && seated != character) Drop(seated);
    _heldCharacter = character;
    Engine::Transform* root = _driverRoot ? _driverRoot.Get() : GetTransform();
    Reparent(character->GetTransform(), root);
    character->NotifyPlacedOnVehicle(this);
    character->GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
    if (Hoistel* draggable = character->Draggable()) {
        draggable->SetPositionUpdatesEnabled(false);
        const Engine::Vector3 at = root->Position();
        draggable->ImmediatelyUpdatePosition({at.x, at.y});
    }
    character->UpdateSortingLayers(std::nullopt, true);
}

void Vehicle::Drop(Draggable2DCharacter* character) {
    if (!character || character != HeldCharacter()) return;
    _heldCharacter = nullptr;
    character->NotifyDroppedFromVehicle(this);
    character->UpdateSortingLayers(std::nullopt, true);
}

void Vehicle::Drop(Base2DActor* attachment) {
    if (attachment && attachment == _heldAttachment.Get()) _heldAttachment = nullptr;
}

} // namespace Veltra
