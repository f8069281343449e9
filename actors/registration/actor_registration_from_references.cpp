/*
 * Adds the listed actors to one directly referenced area when the callback chosen by
 * `registration` arrives; with None, only an outside call to RegisterActors does so.
 */
#include "actors/registration/actor_registration_from_references.h"

#include "actors/base_2d_actor.h"
#include "flow/areas/area.h"

namespace Veltra {

void ActorRegistrationFromReferences::RegisterActors() {
    Area* target = area.Get();
    // A missing area ends this silently, unlike in ActorRegistration, which logs an error.
    if (!target) return;
    for (const auto& entry : actors) target->AddActor(entry.Get());
}

void ActorRegistrationFromReferences::OnCreate() {
    if (registration == RegistrationType::Awake) RegisterActors();
}

void ActorRegistrationFromReferences::OnStart() {
    if (registration == RegistrationType::Start) RegisterActors();
    if (registration == RegistrationType::DelayedStart) Engine::StartRoutine(this, RegisterNextFrame(this));
}

Engine::Routine ActorRegistrationFromReferences::RegisterNextFrame(Engine::Weak<ActorRegistrationFromReferences> self) {
    // Resumes on the next frame, not after a fixed step as ActorRegistration does; the component
    // may be gone by then.
    co_await Engine::NextFrame();
    if (ActorRegistrationFromReferences* registration = self.Get()) registration->RegisterActors();
}

void ActorRegistrationFromReferences::OnEnable() {
    if (registration == RegistrationType::Enable) RegisterActors();
}

} // namespace Veltra
