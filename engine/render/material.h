#pragma once

#include "engine/assets/asset.h"
#include "engine/render/shader_property_access.h"

#include <string>
#include <string_view>

namespace Engine {

// A shader by name with the values of its properties. Renderers share one material; a
// renderer's own copy (Renderer::GetMaterial) changes that renderer alone.
class Material : public AssetType<Material>, public ShaderPropertyAccess {
public:
    // Draws the picture's silhouette in "_Color", grown by "_OutlineWidth" world units, behind
    // the picture (a renderer draws its outline materials first).
    static constexpr std::string_view OutlineShaderName = "Sprites/Outline";
    static constexpr std::string_view OutlineWidthProperty = "_OutlineWidth";
    // Draws "_MainTex" at "_TexAtlasCoords" (width, height, x, y as shares of the texture) as
    // a panel from the renderer's origin shifted by "_Offset" along "_HoriDir" (x and y of
    // both in world units), as tall as its sprite with the far edge "_PerspectiveSquish" times
    // that, about its middle, mirrored when "_FlipX" is 1. A door swinging on its hinge.
    static constexpr std::string_view DoorShaderName = "Sprites/Door";

    explicit Material(std::string_view shaderName = "Sprites/Default");
    // The same shader and property values, with an identity of its own.
    Material(const Material& source) = default;

    const std::string& ShaderName() const { return _shaderName; }
    void SetShaderName(std::string_view name) { _shaderName = name; }
    bool IsOutline() const { return _shaderName == OutlineShaderName; }

private:
    std::string _shaderName;
};

} // namespace Engine
