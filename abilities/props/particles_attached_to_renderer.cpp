/*
 * Passes the sprite's live alpha to the particle system's start colour each frame, while red,
 * green and blue stay as OnStart read them, so later tints of the sprite do not reach the
 * particles.
 */
#include "abilities/props/particles_attached_to_renderer.h"

#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

using namespace Engine;

namespace Veltra::Abilities {

void ParticlesAttachedToRenderer::OnStart() {
    if (SpriteRenderer) _startColor = SpriteRenderer->GetColor();
}

void ParticlesAttachedToRenderer::OnUpdate() {
    if (!ParticleSystem || !SpriteRenderer) return;
    const Color faded(_startColor.r, _startColor.g, _startColor.b, SpriteRenderer->GetColor().a);
    ParticleSystem->Main().startColor = MinMaxGradient(faded);
}

} // namespace Veltra::Abilities
