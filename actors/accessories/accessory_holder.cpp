/*
 * Hangs an accessory on a stand by reparenting its drag component and beginning a hold, then
 * either places it at once or gives it a position to slide to. It also looks up the accessory
 * hanging there.
 */
#include "actors/accessories/accessory_holder.h"

#include "actors/accessories/accessory.h"
#include "actors/drag/hoistel.h"

namespace Veltra {

void AccessoryHolder::HoldAccessory(Accessory* toHold, bool instantlyRelocate) {
    Hoistel* draggable = toHold ? toHold->Draggable() : nullptr;
    if (!draggable) return;
    // Stopped first, as a running tween could go on moving the accessory after it has been placed.
    toHold->CancelAllTweens();
    draggable->SetParent(GetTransform());
    BeginHold(toHold, true, instantlyRelocate, false);
    if (instantlyRelocate) {
        const Hoistel* own = Draggable();
        // A stand without a drag component gives the position of its transform instead.
        const Engine::Vector3 at = own ? own->WorldPosition() : GetTransform()->Position();
        draggable->ImmediatelyUpdatePosition({at.x, at.y});
    } else {
        const Engine::Vector3 at = GetTransform()->Position();
        draggable->SetDesiredPosition({at.x, at.y});
        draggable->MovingToSnapSurface = true;
    }
}

Accessory* AccessoryHolder::GetHeldAccessory() {
    Hoistel* own = Draggable();
    if (!own) return nullptr;
    for (const auto& component : own->MyChildHoistelComponents())
        if (auto* accessory = component ? component->GetComponent<Accessory>() : nullptr) return accessory;
    return nullptr;
}

} // namespace Veltra
