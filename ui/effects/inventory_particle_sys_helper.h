#pragma once

// The reward sparkle: a particle effect made from its template on demand, moved to where a
// reward appears and played for a while.
//
//     helper->SetPosition(rewardAt);
//     helper->DelayThenPlayParticles(0, 2);   // now, for two seconds, then gone
//
// Nothing happens without a template that makes a particle system.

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
    Engine::Weak<Engine::ObjectTemplate> particleTemplate;
    // The instance goes once it has played its length.
    bool destroyAfterPlaying = true;

    Engine::ParticleSystem* ParticleInstance() const { return _instance.Get(); }
    // Seconds of game time: waits `delay`, plays (for `playLength` when above 0, which also
    // becomes the cycle's duration).
    void DelayThenPlayParticles(float delay, float playLength);
    // Moves the instance when there is one.
    void SetPosition(Engine::Vector3 position);

private:
    static Engine::Routine DelayThenPlay(Engine::Weak<InventoryParticleSysHelper> self, float delay, float playLength);
    Engine::ParticleSystem* EnsureInstance();

    Engine::Weak<Engine::ParticleSystem> _instance;
};

} // namespace Veltra::UI
