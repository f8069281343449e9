#include "ui/wheels/wheeled_ui_image_item.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Veltra::UI {

void WheeledUIImageItem::OnCreate() {
    _thisRectTransform = GetGameObject()->GetComponent<Engine::RectTransform>();
    if (const Engine::RectTransform* rect = _thisRectTransform.Get()) {
        const Engine::Vector2 at = rect->AnchoredPosition();
        _initialOffset = {at.x, at.y, 0};
    }
}

void WheeledUIImageItem::SetScale(float scale) { GetTransform()->SetLocalScale({scale, scale, scale}); }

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

void WheeledUIImageItem::SetParent(Engine::Transform* toTransform, bool worldPositionStays) {
    GetTransform()->SetParent(toTransform, true);
    if (!worldPositionStays) SetLocalPosition({0, 0, 0});
}

void WheeledUIImageItem::SetLocalPosition(const Engine::Vector3& position) {
    if (Engine::RectTransform* rect = _thisRectTransform.Get())
        rect->SetAnchoredPosition({position.x + _initialOffset.x, position.y + _initialOffset.y});
    else
        GetTransform()->SetLocalPosition({position.x + _initialOffset.x, position.y + _initialOffset.y, 0});
}

} // namespace Veltra::UI
