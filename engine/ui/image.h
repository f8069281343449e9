#pragma once

#include "engine/math/rect.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"

namespace Engine {

// Draws a sprite stretched over its rectangle (a plain colour without one), whole or filled
// part of the way.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins, by fill method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin360 { Bottom, Right, Top, Left };

    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    // 0..1 of the picture shown when filled.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    // Which edge (or, radially, which side's middle) the fill starts from; the value of the fill method's origin enum.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    // Keeps the sprite's shape, centred in the rectangle.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    // Above 0, pointers hit only where the sprite's alpha reaches this (0..1), when its texture has pixels.
    float AlphaHitTestMinimumThreshold() const { return _alphaHitTestMinimumThreshold; }
    void SetAlphaHitTestMinimumThreshold(float threshold);

    // Sprite pixels per canvas unit.
    float PixelsPerUnit() const;
    // Sizes the rectangle to the sprite's pixels (anchors drawn together).
    void SetNativeSize() override;
    // The part of the rectangle the picture covers, in the object's space.
    Rect GetDrawingRect() const;

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

private:
    Weak<Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    float _alphaHitTestMinimumThreshold = 0.0f;
};

} // namespace Engine
