#include "tools/layout_import/photoshop_placeholder_object.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "tools/layout_import/layout_hash.h"

namespace Veltra::LayoutImport {

void PhotoshopPlaceholderObject::SetPlaceholderPosition(const LayerInformation& layer, float ratio,
                                                        Engine::Vector2 offset) {
    GetGameObject()->SetName("PLACEHOLDER - " + layer.name);
    Width = layer.rx - layer.lx;
    Height = layer.ty - layer.by;
    // Wrapping 32-bit sum, done unsigned so it is defined.
    const std::uint32_t sum = static_cast<std::uint32_t>(LayoutHash::Of(layer.name)) +
                              static_cast<std::uint32_t>(LayoutHash::Of(Width)) +
                              static_cast<std::uint32_t>(LayoutHash::Of(Height)) +
                              static_cast<std::uint32_t>(LayoutHash::Of(layer.lx)) +
                              static_cast<std::uint32_t>(LayoutHash::Of(layer.by));
    // Ratio and offset are left out, so importing at another scale keeps the code, while renaming,
    // resizing or moving the layer normally changes it.
    Hashcode = static_cast<std::int32_t>(sum);
    // With edges 100 and 300, ratio 0.01 and offset 1, x is 1 + 200 * 0.01 = 3.
    GetTransform()->SetPosition({offset.x + (layer.lx + layer.rx) / 2 * ratio,
                                 offset.y - (layer.by + layer.ty) / 2 * ratio, 0});
    if (Engine::SpriteRenderer* sprite = SpriteRepresentation.Get()) {
        Engine::Transform* transform = sprite->GetTransform();
        transform->SetLocalScale({(layer.rx - layer.lx) * ratio, (layer.ty - layer.by) * ratio, 0});
        const Engine::Vector3 local = transform->LocalPosition();
        // Flattens only the local depth; x and y keep the values they had.
        transform->SetLocalPosition({local.x, local.y, 0});
    }
}

void PhotoshopPlaceholderObject::HidePlaceholder() {
    if (Engine::SpriteRenderer* sprite = SpriteRepresentation.Get()) sprite->SetEnabled(false);
}

bool PhotoshopPlaceholderObject::HasPromoteable() const {
    // A placeholder without a live sprite counts as hidden, so then the child count alone decides.
    if (Engine::SpriteRenderer* sprite = SpriteRepresentation.Get(); sprite && sprite->IsEnabled()) return false;
    return GetTransform()->ChildCount() > 0;
}

} // namespace Veltra::LayoutImport
