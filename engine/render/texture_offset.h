#pragma once

// Where a material's texture starts, kept as shaders read it: in the vector property of the
// texture's name followed by "_ST" (x, y the tiling; z, w the offset, in texture widths).
//
//     SetTextureOffset(*ground->GetMaterial(), "_MainTex", {0.25f, 0});
//
// A sprite draws its main texture's offset wrapped round inside its own picture; the tiling is
// kept but not drawn.

#include "engine/math/vector2.h"

#include <string_view>

namespace Engine {

class ShaderPropertyAccess;

// (0, 0) when none was set.
Vector2 GetTextureOffset(const ShaderPropertyAccess& material, std::string_view textureName);
// Keeps the tiling; a texture without one gets (1, 1).
void SetTextureOffset(ShaderPropertyAccess& material, std::string_view textureName, Vector2 offset);

} // namespace Engine
