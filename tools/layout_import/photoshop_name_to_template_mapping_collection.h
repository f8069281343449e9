#pragma once

#include "engine/assets/asset.h"
#include "engine/core/object.h"
#include "tools/layout_import/photoshop_name_to_template_mapping.h"

#include <vector>

namespace Veltra::LayoutImport {

// The mappings of one layout, as one asset.
class PhotoshopNameToTemplateMappingCollection : public Engine::AssetType<PhotoshopNameToTemplateMappingCollection> {
public:
    std::vector<Engine::Weak<PhotoshopNameToTemplateMapping>> Items;
};

} // namespace Veltra::LayoutImport
