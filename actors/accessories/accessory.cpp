/*
 * Sends an accessory that has been let go back to the stand bearing its display name, and decides
 * whether its pick-up collider takes part in picking. A release with no character holding it and a
 * drop by a character both end in RetreatToAccessoryHolder, which finds the stand through the
 * current area. The collider rule runs at once on enabling; after that, each late update compares
 * the parent with the remembered one and schedules the rule when it has changed.
 */
#include "actors/accessories/accessory.h"

#include "actors/accessories/accessory_holder.h"
#include "actors/accessories/accessory_template.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "engine/async/routine.h"
#include "engine/physics/collider_2d.h"
#include "flow/areas/area.h"

namespace Veltra {

AccessoryTemplate* Accessory::AccessoryTemplate() const { return dynamic_cast<Veltra::AccessoryTemplate*>(Template()); }

void Accessory::RetreatToAccessoryHolder() {
    Area* area = CurrentArea();
    if (!area) return;
    Base2DActor* found = area->FindActor(std::string(HolderIdPrefix) + DisplayName());
    if (auto* holder = dynamic_cast<AccessoryHolder*>(found)) holder->HoldAccessory(this, false);
}

void Accessory::OnReleased(const IReleasedEventData& data) {
    Draggable2DObject::OnReleased(data);
    // Read after the base class has handled the release, so HoldingCharacter() shows the state it
    // left.
    if (data.ReleasedComponent() == Draggable() && !HoldingCharacter()) RetreatToAccessoryHolder();
}

void Accessory::NotifyDroppedFromCharacter(Draggable2DCharacter* character) {
    Draggable2DObject::NotifyDroppedFromCharacter(character);
    RetreatToAccessoryHolder();
}

void Accessory::OnEnable() {
    Draggable2DObject::OnEnable();
    ApplyPickUpColliderRule();
    _lastParent = GetTransform()->Parent();
    _parentKnown = true;
}

void Accessory::OnLateUpdate() {
    Engine::Transform* parent = GetTransform()->Parent();
    // _parentKnown tells "the parent was null" from "no parent recorded yet", which _lastParent
    // alone cannot.
    if (_parentKnown && parent == _lastParent.Get()) return;
    _lastParent = parent;
    _parentKnown = true;
    // The change is already recorded, so it is not picked up again later; OnEnable applies the
    // rule afresh instead.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    Engine::StartRoutine(this, ApplyPickUpColliderRuleAtEndOfFrame());
}

// By the end of the frame in which the parent changed, whoever moved the accessory is done.
Engine::Routine Accessory::ApplyPickUpColliderRuleAtEndOfFrame() {
    co_await Engine::WaitEndOfFrame();
    ApplyPickUpColliderRule();
}

void Accessory::ApplyPickUpColliderRule() {
    Engine::BoxCollider2D* collider = pickUpCollider.Get();
    if (!collider) return;
    // Worn by a character in the tray, the character is what the finger picks.
    Draggable2DCharacter* wearer = HoldingCharacter();
    const Hoistel* carrier = wearer ? wearer->Draggable() : nullptr;
    // On for an accessory nobody wears, and for a wearer without a drag component.
    collider->SetEnabled(!(carrier && carrier->IsInSelection() && !carrier->isStationery));
}

} // namespace Veltra
