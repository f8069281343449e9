/*
 * Switches `targetObject` on when the grabbed drag component belongs to `targetActor`; a source of
 * another class and a grab of another actor are ignored.
 */
#include "abilities/grab/enable_object_on_grab.h"

#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "engine/core/game_object.h"

namespace Veltra {

namespace {

Base2DActor* GrabbedActor(Engine::Object* source) {
    auto* draggable = dynamic_cast<Studio::Brackwell::Hoistel::Components::Hoistel*>(source);
    return draggable ? draggable->Actor() : nullptr;
}

} // namespace

void EnableObjectOnGrab::OnCreate() {
    if (!targetActor) targetActor = GetComponent<Base2DActor>();
}

void EnableObjectOnGrab::OnGrabbed(Engine::Object* source) {
    Base2DActor* grabbed = GrabbedActor(source);
    // Without the null test, a source that yields no actor would match an empty `targetActor`.
    if (!grabbed || grabbed != targetActor.Get()) return;
    if (Engine::GameObject* shown = targetObject.Get()) shown->SetActive(true);
}

} // namespace Veltra
