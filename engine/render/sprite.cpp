/*
 * Builds sprites from a pixel rectangle and works out their bounds in world units. Create checks
 * the numbers before it constructs anything and gives the finished sprite to Assets; the
 * constructor itself does not check the rect or the pivot.
 */
#include "engine/render/sprite.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/texture_2d.h"

#include <cmath>
#include <memory>

namespace Engine {

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        Debug::LogError(format("[Sprite] pixels per unit must be positive, not {}", pixelsPerUnit));
        return nullptr;
    }
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f) || !std::isfinite(rect.width) || !std::isfinite(rect.height) ||
        !std::isfinite(rect.x) || !std::isfinite(rect.y)) {
        Debug::LogError(format("[Sprite] the rect {} x {} is empty", rect.width, rect.height));
        return nullptr;
    }
    // Without a texture there are no edges to respect, so the rect may start anywhere.
    if (texture && (rect.x < 0 || rect.y < 0 || rect.XMax() > static_cast<float>(texture->Width()) ||
                    rect.YMax() > static_cast<float>(texture->Height()))) {
        Debug::LogError(format("[Sprite] the rect ({}, {}, {}, {}) lies outside the {} x {} texture '{}'", rect.x, rect.y,
                               rect.width, rect.height, texture->Width(), texture->Height(), texture->GetName()));
        return nullptr;
    }
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) {
        Debug::LogError("[Sprite] the pivot is not a number");
        return nullptr;
    }
    return static_cast<Sprite*>(Assets::Adopt(std::make_unique<Sprite>(texture, rect, pivot, pixelsPerUnit)));
}

Sprite::Sprite(Texture2D* texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit)
    : _texture(texture), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f) {}

// The centre is measured from the pivot: 200 x 100 pixels at 100 per unit with pivot (0, 0) has
// size (2, 1) and centre (1, 0.5). A pivot of (0.5, 0.5) puts it at zero.
Bounds Sprite::GetBounds() const {
    const Vector2 size = Size();
    const Vector2 center((0.5f - _pivot.x) * size.x, (0.5f - _pivot.y) * size.y);
    return Bounds(Vector3(center.x, center.y, 0), Vector3(size.x, size.y, 0));
}

} // namespace Engine
