#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite_renderer.h"
#include "tools/layout_import/layer_information.h"
#include "tools/layout_import/photoshop_name_to_template_mapping.h"

#include <cstdint>

namespace Veltra::LayoutImport {

// Stands in the scene for one exported layer until a template or sprite replaces it.
class PhotoshopPlaceholderObject : public Engine::Component {
public:
    static constexpr float PlaceholderPixelsToUnitRatio = 0.0078125f; // 1/128

    // Names, sizes and places the placeholder at the layer's centre; `ratio` in scene units per
    // image pixel. The image's downward y becomes the scene's upward y.
    void SetPlaceholderPosition(const LayerInformation& layer, float ratio, Engine::Vector2 offset);
    void SetPlaceholderMapping(PhotoshopNameToTemplateMapping* mapping) { Mapping = mapping; }
    void HidePlaceholder();
    // Something replaced the placeholder: its sprite no longer draws and it has a child.
    bool HasPromoteable() const;

    Engine::Weak<Engine::SpriteRenderer> SpriteRepresentation;
    Engine::Weak<PhotoshopNameToTemplateMapping> Mapping;
    float Width = 0;  // layer pixels
    float Height = 0; // layer pixels
    // The same for the same layer in every run.
    std::int32_t Hashcode = 0;
};

} // namespace Veltra::LayoutImport
