#include "ui/effects/inventory_particle_sys_helper.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

namespace Veltra::UI {

void InventoryParticleSysHelper::DelayThenPlayParticles(float delay, float playLength) {
    Engine::StartRoutine(this, DelayThenPlay(this, delay, playLength));
}

void InventoryParticleSysHelper::SetPosition(Engine::Vector3 position) {
    if (Engine::ParticleSystem* particles = _instance.Get()) particles->GetTransform()->SetPosition(position);
}

Engine::Routine InventoryParticleSysHelper::DelayThenPlay(Engine::Weak<InventoryParticleSysHelper> self, float delay,
                                                          float playLength) {
    if (!self || !self->EnsureInstance()) co_return;
    if (delay > 0) co_await Engine::WaitSeconds(delay);
    Engine::Weak<Engine::ParticleSystem> particles = self ? self->_instance : nullptr;
    if (!particles) co_return;
    if (playLength > 0) particles->Main().duration = playLength;
    particles->Play();
    if (playLength > 0) co_await Engine::WaitSeconds(playLength);
    if (self && particles && self->destroyAfterPlaying) Engine::Object::Destroy(particles->GetGameObject());
}

Engine::ParticleSystem* InventoryParticleSysHelper::EnsureInstance() {
    if (_instance) return _instance.Get();
    if (!particleTemplate) return nullptr;
    Engine::GameObject* made = Engine::Instantiate(particleTemplate.Get(), GetTransform());
    if (!made) return nullptr;
    _instance = made->GetComponent<Engine::ParticleSystem>();
    if (!_instance) Engine::Object::Destroy(made);
    return _instance.Get();
}

} // namespace Veltra::UI
