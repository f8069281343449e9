#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"

#include <string>

namespace Veltra::LayoutImport {

// The settings of the editor tool that lays placeholders out from a layer export.
class PhotoshopToSceneTool : public Engine::Component {
public:
    Engine::Weak<Engine::GameObject> PlaceholderObjectPF;
    std::string LayoutLocation;         // the layer layout file (JSON)
    std::string MappingsFolderLocation; // the folder of the mapping assets
    float PhotoshopPixelToSceneMetersRatio = 0.01f; // scene units per image pixel
    Engine::Vector2 Offset;
};

} // namespace Veltra::LayoutImport
