/*
 * Reads and writes the z and w half of a texture's "_ST" vector; a write fetches the whole vector
 * first, because the tiling shares it.
 */
#include "engine/render/texture_offset.h"

#include "engine/math/vector4.h"
#include "engine/render/shader_property_access.h"

#include <string>

namespace Engine {

namespace {
std::string ScaleAndOffsetName(std::string_view textureName) { return std::string(textureName) + "_ST"; }
} // namespace

Vector2 GetTextureOffset(const ShaderPropertyAccess& material, std::string_view textureName) {
    const std::string name = ScaleAndOffsetName(textureName);
    if (!material.HasProperty(name)) return {0, 0};
    const Vector4 st = material.GetVector(name);
    return {st.z, st.w};
}

void SetTextureOffset(ShaderPropertyAccess& material, std::string_view textureName, Vector2 offset) {
    const std::string name = ScaleAndOffsetName(textureName);
    // Without the property, tiling starts at (1, 1): setting offset (0.25, 0) then stores (1, 1,
    // 0.25, 0).
    const Vector4 st = material.HasProperty(name) ? material.GetVector(name) : Vector4(1, 1, 0, 0);
    material.SetVector(name, Vector4(st.x, st.y, offset.x, offset.y));
}

} // namespace Engine
