/*
 * Switches a bale's layer, stacking flag and local rotation by whether a HaybaleAttachment is
 * found for it. The switch runs from the parent comparison in the late update, or directly from
 * HaybaleAttachment when it lays a bale. Both ways record the parent, so a direct call is not
 * repeated by the next late update.
 */
#include "actors/vehicles/haybale_stack_blocker.h"

#include "actors/base_2d_actor.h"
#include "actors/vehicles/haybale_attachment.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/layers.h"

namespace Veltra {

void HaybaleStackBlocker::OnCreate() {
    base2DActor = GetComponent<Base2DActor>();
    // The parent present at creation does not count as a change, so the authored layer and
    // rotation stay until the bale moves to another.
    _seenParent = GetTransform()->Parent();
}

void HaybaleStackBlocker::OnLateUpdate() {
    Engine::Transform* parent = GetTransform()->Parent();
    if (parent != _seenParent.Get()) OnTransformParentChanged();
}

void HaybaleStackBlocker::OnTransformParentChanged() {
    Engine::Transform* transform = GetTransform();
    // Recorded before the layers are tested, so a bad layer number is logged once for each change
    // and not every frame.
    _seenParent = transform->Parent();
    if (!Engine::Layers::IsValid(Grab) || !Engine::Layers::IsValid(GrabAndDrop)) {
        Engine::Debug::LogError("[HaybaleStackBlocker] " + GetGameObject()->GetName() + " has a layer out of range");
        return;
    }
    const HaybaleAttachment* attachment = GetComponentInParent<HaybaleAttachment>(true);
    if (Base2DActor* bale = base2DActor.Get()) bale->BlockChildrenOverride = attachment != nullptr;
    if (attachment) {
        GetGameObject()->SetLayer(Grab);
        transform->SetLocalRotation(Engine::Quaternion::Euler(attachment->DropRotationOffset()));
        transform->SetLocalPosition({0, 0, 0});
    } else {
        GetGameObject()->SetLayer(GrabAndDrop);
        transform->SetLocalRotation(Engine::Quaternion::Identity());
    }
}

} // namespace Veltra
