#pragma once

// Particles that fade with a sprite: each frame their start colour is the sprite's colour at
// start with the sprite's current alpha.

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {
class ParticleSystem;
class SpriteRenderer;
} // namespace Engine

namespace Veltra::Abilities {

class ParticlesAttachedToRenderer : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::ParticleSystem> ParticleSystem;
    Engine::Weak<Engine::SpriteRenderer> SpriteRenderer;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    // The sprite's colour at start: its red, green and blue are the particles'.
    Engine::Color _startColor = Engine::Color::White();
};

} // namespace Veltra::Abilities
