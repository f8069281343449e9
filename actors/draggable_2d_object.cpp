#include "actors/draggable_2d_object.h"

#include "actors/actor_template.h"
#include "actors/drag/hoistel.h"
#include "engine/scripting/custom_event.h"

namespace Veltra {

std::optional<std::string> Draggable2DObject::InventoryID() {
    const ActorTemplate* kind = Template();
    if (!kind) return std::nullopt;
    std::string id = kind->InventoryID().Value();
    if (id.empty()) return std::nullopt;
    return id;
}

bool Draggable2DObject::IsInventoryIDValid() { return InventoryID().has_value(); }

Engine::Sprite* Draggable2DObject::InventoryItemSprite() {
    const ActorTemplate* kind = Template();
    return kind ? kind->previewSprite.Get() : nullptr;
}

bool Draggable2DObject::IsPlaced() {
    Hoistel* draggable = Draggable();
    return draggable && draggable->Placed();
}

void Draggable2DObject::OnGrabbedChanged() {
    Base2DActor::OnGrabbedChanged();
    if (_graphGrabChangedEventName.empty()) return;
    Hoistel* draggable = Draggable();
    Engine::CustomEvent::Trigger(GetGameObject(), _graphGrabChangedEventName, draggable && draggable->Grabbed());
}

void Draggable2DObject::OnDestroy() {
    Base2DActor::OnDestroy();
    hasBeenDestroyed = true;
}

} // namespace Veltra
