/*
 * Turns on the rotation animation of `targetActor` when the grabbed drag component belongs to it.
 * Null is ruled out before the comparison, since it would equal an empty `targetActor`.
 */
#include "abilities/grab/enable_rotation_animation_on_grab.h"

#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"

namespace Veltra {

void EnableRotationAnimationOnGrab::OnCreate() {
    if (!targetActor) targetActor = GetComponent<Base2DActor>();
}

void EnableRotationAnimationOnGrab::OnGrabbed(Engine::Object* source) {
    auto* draggable = dynamic_cast<Studio::Brackwell::Hoistel::Components::Hoistel*>(source);
    Base2DActor* grabbed = draggable ? draggable->Actor() : nullptr;
    if (grabbed && grabbed == targetActor.Get()) grabbed->SetRotationAnimationEnabled(true);
}

} // namespace Veltra
