/*
 * Lets callers use property names where the storage uses ids: each overload here gets the id from
 * Shader::PropertyToID and passes it to the overload that takes a number. Both forms therefore
 * reach the same entry and share the same fallbacks.
 */
#include "engine/render/shader_property_access.h"

#include "engine/render/shader.h"

namespace Engine {

// Even a question about a name gives that name an id if it had none, though it adds no property
// here.
bool ShaderPropertyAccess::HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
void ShaderPropertyAccess::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
float ShaderPropertyAccess::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
void ShaderPropertyAccess::SetColor(std::string_view name, const Color& color) {
    SetColor(Shader::PropertyToID(name), color);
}
Color ShaderPropertyAccess::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
void ShaderPropertyAccess::SetVector(std::string_view name, const Vector4& value) {
    SetVector(Shader::PropertyToID(name), value);
}
Vector4 ShaderPropertyAccess::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
void ShaderPropertyAccess::SetTexture(std::string_view name, Texture* texture) {
    SetTexture(Shader::PropertyToID(name), texture);
}
Texture* ShaderPropertyAccess::GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
}

} // namespace Engine
