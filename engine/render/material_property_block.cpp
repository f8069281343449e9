#include "engine/render/material_property_block.h"

#include "engine/render/shader.h"

namespace Engine {

bool MaterialPropertyBlock::HasProperty(std::string_view name) const {
    return _properties.Has(Shader::PropertyToID(name));
}
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
float MaterialPropertyBlock::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
void MaterialPropertyBlock::SetColor(std::string_view name, const Color& color) {
    SetColor(Shader::PropertyToID(name), color);
}
Color MaterialPropertyBlock::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value) {
    SetVector(Shader::PropertyToID(name), value);
}
Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const {
    return _properties.GetVector(Shader::PropertyToID(name));
}
void MaterialPropertyBlock::SetTexture(std::string_view name, Texture* texture) {
    SetTexture(Shader::PropertyToID(name), texture);
}
Texture* MaterialPropertyBlock::GetTexture(std::string_view name) const {
    return _properties.GetTexture(Shader::PropertyToID(name));
}

} // namespace Engine
