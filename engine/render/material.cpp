#include "engine/render/material.h"

#include "engine/render/shader.h"

namespace Engine {

Material::Material(std::string_view shaderName) : _shaderName(shaderName) {}

bool Material::HasProperty(std::string_view name) const { return _properties.Has(Shader::PropertyToID(name)); }
void Material::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
float Material::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
void Material::SetColor(std::string_view name, const Color& color) { SetColor(Shader::PropertyToID(name), color); }
Color Material::GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
void Material::SetVector(std::string_view name, const Vector4& value) { SetVector(Shader::PropertyToID(name), value); }
Vector4 Material::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
void Material::SetTexture(std::string_view name, Texture* texture) { SetTexture(Shader::PropertyToID(name), texture); }
Texture* Material::GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }

} // namespace Engine
