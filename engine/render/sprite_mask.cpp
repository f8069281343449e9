/*
 * Registers the mask with the render system while it is enabled, and takes its local bounds from
 * its sprite.
 */
#include "engine/render/sprite_mask.h"

#include "engine/math/mathf.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"

namespace Engine {

// NaN is the one value that differs from itself; it becomes 0 instead of reaching the clamp.
void SpriteMask::SetAlphaCutoff(float cutoff) { _alphaCutoff = cutoff == cutoff ? Mathf::Clamp01(cutoff) : 0.0f; }

Bounds SpriteMask::GetLocalBounds() const {
    const Sprite* sprite = GetSprite();
    return sprite ? sprite->GetBounds() : Bounds();
}

void SpriteMask::OnEnable() {
    Renderer::OnEnable();
    if (auto* system = internal::RenderSystem::Get()) system->AddMask(this);
}

void SpriteMask::OnDisable() {
    // Undoes OnEnable in reverse order.
    if (auto* system = internal::RenderSystem::Find()) system->RemoveMask(this);
    Renderer::OnDisable();
}

} // namespace Engine
