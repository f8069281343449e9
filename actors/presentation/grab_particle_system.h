#pragma once

#include "engine/core/component.h"

namespace Engine {
class ParticleSystem;
}

namespace Veltra {

// Switches a particle emitter on and off from authored events (a grab and its release).
class GrabParticleSystem : public Engine::Component {
public:
    Engine::Weak<Engine::ParticleSystem> _system;

    void StartEmission();
    // Live particles finish their lives.
    void StopEmission();
};

} // namespace Veltra
