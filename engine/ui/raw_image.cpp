/*
 * Checks the shown part of a texture and can size the rectangle to match it.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace Engine {

void RawImage::SetUvRect(const Rect& rect) {
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height)) {
        Debug::LogError("[RawImage] uv rect must be finite");
        return;
    }
    _uvRect = rect;
}

void RawImage::SetNativeSize() {
    const Texture* texture = _texture.Get();
    RectTransform* rect = GetRectTransform();
    if (!texture || !rect) return;
    // Joins the anchors first so the size delta is the full size, not an addition to a stretched
    // one. A 200 by 100 texture with uv width 0.5 gives 100 by 100.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(
        {static_cast<float>(texture->Width()) * _uvRect.width, static_cast<float>(texture->Height()) * _uvRect.height});
}

} // namespace Engine
