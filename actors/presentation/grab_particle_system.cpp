/*
 * Switches emission through the system's own flag; stopping leaves the system itself playing, and
 * both calls do nothing when no system is set.
 */
#include "actors/presentation/grab_particle_system.h"

#include "engine/render/particle_system.h"

namespace Veltra {

void GrabParticleSystem::StartEmission() {
    Engine::ParticleSystem* system = _system.Get();
    if (!system) return;
    system->Play();
    system->Emission().enabled = true;
}

void GrabParticleSystem::StopEmission() {
    if (Engine::ParticleSystem* system = _system.Get()) system->Emission().enabled = false;
}

} // namespace Veltra
