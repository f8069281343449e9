/*
 * Works out the rectangle a sprite covers in its object's space. LocalRect picks the size by draw
 * mode and places it around the pivot; GetLocalBounds then applies the mirroring.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/log.h"
#include "engine/render/sprite.h"

#include <cmath>

namespace Engine {

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
    // Only leaving Simple copies the sprite's size; going from Sliced to Tiled keeps a size set by
    // hand.
    if (mode != SpriteDrawMode::Simple && _drawMode == SpriteDrawMode::Simple)
        if (const Sprite* sprite = GetSprite()) _size = sprite->Size();
    _drawMode = mode;
}

void SpriteRenderer::SetSize(Vector2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        Debug::LogError("[SpriteRenderer] the size is not a number");
        return;
    }
    _size = size;
}

void SpriteRenderer::LocalRect(Vector2& min, Vector2& size) const {
    const Sprite* sprite = GetSprite();
    if (!sprite) {
        min = size = Vector2::Zero();
        return;
    }
    size = _drawMode == SpriteDrawMode::Simple ? sprite->Size() : _size;
    const Vector2 pivot = sprite->NormalizedPivot();
    min = {-pivot.x * size.x, -pivot.y * size.y};
}

Bounds SpriteRenderer::GetLocalBounds() const {
    Vector2 min, size;
    LocalRect(min, size);
    // Mirroring about the pivot swaps the edges: a span from -0.5 to 1.5 becomes -1.5 to 0.5, so
    // the new lower edge is the old upper one negated.
    if (_flipX) min.x = -(min.x + size.x);
    if (_flipY) min.y = -(min.y + size.y);
    return Bounds(Vector3(min.x + size.x * 0.5f, min.y + size.y * 0.5f, 0), Vector3(size.x, size.y, 0));
}

} // namespace Engine
