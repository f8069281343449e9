/*
 * Reads and writes the wheel item's opacity through its image's colour; without a live image,
 * writes do nothing and reads give full opacity.
 */
#include "ui/wheels/wheeled_ui_image_item.h"

#include "engine/ui/image.h"

namespace Veltra::UI {

void WheeledUIImageItem::SetAlpha(float alpha) {
    Engine::Image* image = Renderer.Get();
    if (!image) return;
    Engine::Color color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
}

float WheeledUIImageItem::CurrentAlpha() const {
    const Engine::Image* image = Renderer.Get();
    return image ? image->GetColor().a : 1.0f;
}

} // namespace Veltra::UI
