/*
 * Keeps at most one particle system in its member and makes it through createParticleSystem, which
 * creation, positioning and playing all call, so it does not matter which comes first. A play is a
 * routine that waits, plays, waits for the length of the play and then destroys the instance if
 * asked to. After each wait it checks its weak references again, since the component or the
 * instance may be gone by then.
 */
#include "ui/effects/inventory_particle_sys_helper.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/particle_system.h"

namespace Veltra::UI {

void InventoryParticleSysHelper::OnCreate() { createParticleSystem(); }

void InventoryParticleSysHelper::DelayThenPlayParticles(float delay, float playLength) {
    particlePlayingRoutine = Engine::StartRoutine(this, delayThenPlay(this, delay, playLength));
}

void InventoryParticleSysHelper::SetPosition(Engine::Vector3 position) {
    if (Engine::ParticleSystem* particles = createParticleSystem()) particles->GetTransform()->SetPosition(position);
}

// A stop during either wait ends the routine before it reaches the destroy, so the instance stays
// and the next play uses it again.
void InventoryParticleSysHelper::StopPlayingParticles() {
    Engine::StopRoutine(particlePlayingRoutine);
    if (Engine::ParticleSystem* particles = particleSystemInstance.Get()) particles->Stop();
}

Engine::Routine InventoryParticleSysHelper::delayThenPlay(Engine::Weak<InventoryParticleSysHelper> self, float delay,
                                                          float playLength) {
    if (!self || !self->createParticleSystem()) co_return;
    if (delay > 0) co_await Engine::WaitSeconds(delay);
    // Read after the delay, not before, so the play uses the instance that is current by then.
    Engine::Weak<Engine::ParticleSystem> particles = self ? self->particleSystemInstance : nullptr;
    if (!particles) co_return;
    if (playLength > 0) particles->Main().duration = playLength;
    particles->Play();
    // Without a length of its own the burst lasts its authored cycle: destroyed in the frame it
    // starts, it would never be seen.
    const float lasts = playLength > 0 ? playLength : particles->Main().duration;
    if (lasts > 0) co_await Engine::WaitSeconds(lasts);
    if (!self || !particles || !self->destroyAfterPlaying) co_return;
    Engine::Object::Destroy(particles->GetGameObject());
    // Cleared only if the member still names the instance this play used; a newer one must not be
    // lost.
    if (self->particleSystemInstance == particles) self->particleSystemInstance = nullptr;
}

Engine::ParticleSystem* InventoryParticleSysHelper::createParticleSystem() {
    if (particleSystemInstance) return particleSystemInstance.Get();
    if (!particleSysTemplate) return nullptr;
    Engine::GameObject* made =
        Engine::Instantiate(particleSysTemplate.Get(), Engine::Vector3{0, 0, 0}, Engine::Quaternion::Identity());
    if (!made) return nullptr;
    particleSystemInstance = made->GetComponent<Engine::ParticleSystem>();
    // The object just made is destroyed again when its root has no particle system, or each
    // further call would leave another one in the scene.
    if (!particleSystemInstance) {
        Engine::Object::Destroy(made);
        return nullptr;
    }
    // A template that plays on awake must show nothing until it is played.
    particleSystemInstance->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    return particleSystemInstance.Get();
}

} // namespace Veltra::UI
