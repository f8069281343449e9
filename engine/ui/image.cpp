/*
 * Works out an image's sizes, the area its picture covers and which pointer positions count as
 * hits. Preferred sizes come from the sprite's pixels divided by PixelsPerUnit, and SetNativeSize
 * applies them to the rectangle. GetDrawingRect narrows the rectangle when the aspect is
 * preserved, and the alpha hit test maps the pointer through that same area to a texel.
 */
#include "engine/ui/image.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace Engine {

void Image::SetFillAmount(float amount) {
    if (!std::isfinite(amount)) {
        Debug::LogError(format("[Image] fill amount must be finite, got {}", amount));
        return;
    }
    _fillAmount = Mathf::Clamp01(amount);
}

void Image::SetFillOrigin(int origin) {
    // Checked against the widest range, that of Origin360, not against the current fill method.
    if (origin < 0 || origin > 3) {
        Debug::LogError(format("[Image] fill origin {} is outside 0..3", origin));
        return;
    }
    _fillOrigin = origin;
}

void Image::SetAlphaHitTestMinimumThreshold(float threshold) {
    if (!std::isfinite(threshold)) {
        Debug::LogError(format("[Image] alpha hit test threshold must be finite, got {}", threshold));
        return;
    }
    // Kept unclamped: the hit test treats 0 or less as off and anything above 1 as never hit.
    _alphaHitTestMinimumThreshold = threshold;
}

float Image::PixelsPerUnit() const {
    const Sprite* sprite = _sprite.Get();
    const float spritePixels = sprite ? sprite->PixelsPerUnit() : 100.0f;
    const Canvas* canvas = GetGameObject() ? GetCanvas() : nullptr;
    const float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
    // A sprite of 200 pixels per unit on a canvas with reference 100 gives 2, so 300 pixels across
    // prefer a width of 150.
    return spritePixels / reference;
}

float Image::PreferredWidth() const {
    const Sprite* sprite = _sprite.Get();
    return sprite ? sprite->GetRect().width / PixelsPerUnit() : 0.0f;
}

float Image::PreferredHeight() const {
    const Sprite* sprite = _sprite.Get();
    return sprite ? sprite->GetRect().height / PixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
    const Sprite* sprite = _sprite.Get();
    RectTransform* rect = GetRectTransform();
    if (!sprite || !rect) return;
    // The anchors must coincide first, as the size delta equals the size only then.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta({PreferredWidth(), PreferredHeight()});
}

Rect Image::GetDrawingRect() const {
    const RectTransform* rectTransform = GetGameObject() ? GetComponent<RectTransform>() : nullptr;
    Rect rect = rectTransform ? rectTransform->GetRect() : Rect();
    const Sprite* sprite = _sprite.Get();
    // The negated comparisons also catch NaN, and keep zero heights out of the ratios below.
    if (!_preserveAspect || !sprite || !(sprite->GetRect().height > 0) || !(rect.height > 0)) return rect;
    const float spriteRatio = sprite->GetRect().width / sprite->GetRect().height;
    const float rectRatio = rect.width / rect.height;
    const Vector2 pivot = rectTransform->Pivot();
    if (spriteRatio > rectRatio) {
        const float height = rect.width / spriteRatio;
        // The spare room is shared out by the pivot: a 2:1 sprite in a 100 by 100 rectangle is 50
        // high, and pivot 0.5 moves it up by 25.
        rect.y += (rect.height - height) * pivot.y;
        rect.height = height;
    } else {
        const float width = rect.height * spriteRatio;
        rect.x += (rect.width - width) * pivot.x;
        rect.width = width;
    }
    return rect;
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (_alphaHitTestMinimumThreshold <= 0) return true;
    if (_alphaHitTestMinimumThreshold > 1) return false;
    const Sprite* sprite = _sprite.Get();
    const Texture2D* texture = sprite ? sprite->GetTexture() : nullptr;
    // Without pixels to read, the whole rectangle counts as a hit.
    if (!texture || !texture->HasPixels()) return true;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(GetComponent<RectTransform>(), screenPoint,
                                                                  eventCamera, local))
        return false;
    const Rect drawn = GetDrawingRect();
    // Misses in the margins left by a preserved aspect, and guards the divisions below.
    if (!(drawn.width > 0) || !(drawn.height > 0) || !drawn.Contains(local)) return false;
    const Rect& texels = sprite->GetRect();
    const float u = (local.x - drawn.x) / drawn.width, v = (local.y - drawn.y) / drawn.height;
    // The sprite may be one part of a larger texture, so its own corner is added: halfway across a
    // sprite 32 wide starting at 64 is texel 80.
    const int x = static_cast<int>(std::floor(texels.x + u * texels.width));
    const int y = static_cast<int>(std::floor(texels.y + v * texels.height));
    // Alpha is stored as 0..255: at a threshold of 0.5, 128 passes (0.502) and 127 fails (0.498).
    return texture->GetPixel(x, y).a / 255.0f >= _alphaHitTestMinimumThreshold;
}

} // namespace Engine
