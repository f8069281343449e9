/*
 * Polls the sprite each frame and fires an event on a change of state; a missing renderer counts
 * as not fully visible.
 */
#include "abilities/character_abilities/tub_water_holder.h"

#include "engine/render/sprite_renderer.h"

void TubWaterHolder::OnUpdate() {
    const Engine::SpriteRenderer* renderer = spriteRenderer.Get();
    const bool fullyVisible =
        renderer && renderer->IsVisible() && renderer->GetColor().a >= visibilityAlphaThreshold;
    if (fullyVisible == isFullyVisible) return;
    isFullyVisible = fullyVisible;
    if (fullyVisible) onBecameFullyVisible.Invoke();
    else onStoppedBeingFullyVisible.Invoke();
}
