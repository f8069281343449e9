#pragma once

#include "engine/assets/asset.h"
#include "engine/math/bounds.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace Engine {

class Texture2D;

// A rectangle of a texture placed in the world: `pixelsPerUnit` pixels make one world unit and
// the pivot is the point that sits on the renderer's position. A sprite without a texture is a
// plain rectangle of the rect's size, drawn in its renderer's colour.
class Sprite : public AssetType<Sprite> {
public:
    // rect: pixels of the texture, origin bottom-left; pivot: normalised within the rect
    // ((0.5, 0.5) is the centre). Kept in the runtime's assets; none, and an error, for a rect
    // outside the texture, an empty rect or a pixels-per-unit that is not positive.
    static Sprite* Create(Texture2D* texture, const Rect& rect, Vector2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f);

    Sprite(Texture2D* texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit);
    Sprite(const Sprite& other) = default;

    // None when there is no picture (or it is gone).
    Texture2D* GetTexture() const { return _texture.Get(); }
    const Rect& GetRect() const { return _rect; }
    // In pixels from the rect's bottom-left corner.
    Vector2 Pivot() const { return {_pivot.x * _rect.width, _pivot.y * _rect.height}; }
    Vector2 NormalizedPivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // In world units.
    Vector2 Size() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
    // Around the pivot, in world units, flat in z.
    Bounds GetBounds() const;

private:
    Weak<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = 100.0f;
};

} // namespace Engine
