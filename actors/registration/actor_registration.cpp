/*
 * Calls GetAreaAddActor from the life-cycle callback that matches `registration`, and
 * RemoveFromArea from the one that matches `removal`. Both ask the subclass for the area at the
 * moment of the call; no area is remembered between adding and removing.
 */
#include "actors/registration/actor_registration.h"

#include "actors/base_2d_actor.h"
#include "core/timing/ovistat.h"
#include "engine/core/log.h"
#include "flow/areas/area.h"

namespace Veltra {

using Quillfen::Ovistat;

// A null actor or area is logged with the object's name, and nothing is registered.
void ActorRegistration::GetAreaAddActor() {
    Base2DActor* target = actor.Get();
    const std::string& name = GetGameObject()->GetName();
    if (!target) {
        Engine::Debug::LogError("[ActorRegistration] Cannot register null actor. The object " + name +
                                " is trying to register a null actor, is the actor not set in the inspector?");
        return;
    }
    if (Area* area = GetArea())
        area->AddActor(target);
    else
        Engine::Debug::LogError("[ActorRegistration] Area is null, cannot gather area to register to. (" + name + ")");
}

void ActorRegistration::RemoveFromArea() {
    // Lets a subclass decline before GetArea logs a warning, as with an empty area collection.
    if (!AnAreaIsAvailable()) return;
    // The actor may already be gone; the area then purges whatever it left behind.
    if (Area* area = GetArea()) area->RemoveActor(actor.Get());
}

void ActorRegistration::OnCreate() {
    auto context = Ovistat::OpenNewTimerContext("ActorRegistration_Awake");
    if (registration == RegistrationType::Awake) GetAreaAddActor();
    Ovistat::CloseTimerContext(context);
}

void ActorRegistration::OnStart() {
    auto context = Ovistat::OpenNewTimerContext("ActorRegistration_Start");
    if (registration == RegistrationType::Start) GetAreaAddActor();
    if (registration == RegistrationType::DelayedStart) Engine::StartRoutine(this, RegisterAfterFixedStep(this));
    Ovistat::CloseTimerContext(context);
}

// The coroutine holds only a weak handle and checks it after the wait, because the component can
// be destroyed in the meantime.
Engine::Routine ActorRegistration::RegisterAfterFixedStep(Engine::Weak<ActorRegistration> self) {
    co_await Engine::WaitFixedStep();
    if (ActorRegistration* registration = self.Get()) registration->GetAreaAddActor();
}

void ActorRegistration::OnEnable() {
    // With removal set to Destroy, each re-enabling adds the same actor again without a removal in
    // between.
    if (registration == RegistrationType::Enable) GetAreaAddActor();
}

void ActorRegistration::OnDisable() {
    if (removal == RemoveType::Disable) RemoveFromArea();
}

void ActorRegistration::OnDestroy() {
    if (removal == RemoveType::Destroy) RemoveFromArea();
}

} // namespace Veltra
