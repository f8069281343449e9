/*
 * Fits a sprite into a box by overwriting the local scale and position of its renderer's
 * transform. The shorter overloads fill in the component's own renderer or box size and end in the
 * last one.
 */
#include "core/render/sprite_resizer.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

#include <algorithm>

namespace Veltra {

void SpriteResizer::OnStart() { ResizeSprite(); }

void SpriteResizer::ResizeSprite() { ResizeSprite(spriteRenderer.Get(), intendedSpriteSize); }

void SpriteResizer::ResizeSprite(Engine::SpriteRenderer* renderer) { ResizeSprite(renderer, intendedSpriteSize); }

void SpriteResizer::ResizeSprite(Engine::SpriteRenderer* renderer, Engine::Vector2 size) {
    const Engine::Sprite* sprite = renderer && !renderer->IsDestroyed() ? renderer->GetSprite() : nullptr;
    if (!sprite) {
        Engine::Debug::LogWarning("[SpriteResizer] Either SpriteRenderer or Sprite is null so returning!");
        return;
    }
    const float w = sprite->GetRect().width, h = sprite->GetRect().height, u = sprite->PixelsPerUnit();
    const Engine::Vector2 pivot = sprite->Pivot();
    // The smaller ratio wins so both sides fit: a 200 by 100 pixel sprite at 100 pixels per unit
    // is 2 by 1 units, and a 1 by 1 box gives min(0.5, 1) = 0.5.
    const float s = std::min(size.x / (w / u), size.y / (h / u));
    Engine::Transform* transform = renderer->GetTransform();
    transform->SetLocalScale({s, s, 1});
    // Cancels the pivot's distance from the centre. In that example a pivot at (0, 0) moves the
    // sprite by (-0.5, -0.25) before the offset.
    transform->SetLocalPosition({s * (pivot.x - w / 2) / u + staticOffset.x, s * (pivot.y - h / 2) / u + staticOffset.y,
                                 staticOffset.z - 0.01f});
}

} // namespace Veltra
