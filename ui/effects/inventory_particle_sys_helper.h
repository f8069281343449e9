#pragma once

// The reward sparkle: one particle system made from its template (at creation, and again on
// demand after a play destroyed it), moved to where a reward appears and played after a delay.
// The instance is a scene object of its own, so it stays where it was put whatever this
// component's object does.
//
//     helper->SetPosition(rewardAt);
//     helper->DelayThenPlayParticles(0, 2);   // now, for two seconds, then gone
//     helper->DelayThenPlayParticles(0, 0);   // now, for the system's own duration
//
// Nothing happens without a template whose root carries a particle system.

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Engine {
class ObjectTemplate;
class ParticleSystem;
} // namespace Engine

namespace Veltra::UI {

class InventoryParticleSysHelper : public Engine::Component {
public:
    // Set in the editor: a template whose root carries a ParticleSystem.
    Engine::Weak<Engine::ObjectTemplate> particleSysTemplate;
    // The live instance; none before one could be made and after a play destroyed it.
    Engine::Weak<Engine::ParticleSystem> particleSystemInstance;
    // The instance goes once a play has finished.
    bool destroyAfterPlaying = true;
    // The play started last, kept for stopping.
    Engine::RoutineHandle particlePlayingRoutine;

    // Seconds of game time: waits `delay`, then plays; a `playLength` above 0 becomes the
    // cycle's duration and how long the play lasts, else the system's own duration does.
    void DelayThenPlayParticles(float delay, float playLength);
    // Makes the instance when there is none, then moves it (world position).
    void SetPosition(Engine::Vector3 position);
    // Stops the play started last and the instance's emission; live particles fade out.
    void StopPlayingParticles();

protected:
    void OnCreate() override;

private:
    static Engine::Routine delayThenPlay(Engine::Weak<InventoryParticleSysHelper> self, float delay, float playLength);
    Engine::ParticleSystem* createParticleSystem();
};

} // namespace Veltra::UI
