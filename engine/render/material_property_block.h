#pragma once

#include "engine/render/shader_properties.h"

#include <string_view>

namespace Engine {

// Per-renderer property values laid over the material's without copying it.
class MaterialPropertyBlock {
public:
    bool IsEmpty() const { return _properties.Empty(); }
    void Clear() { _properties.Clear(); }

    bool HasProperty(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value) { _properties.SetFloat(id, value); }
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const { return _properties.GetFloat(id); }
    void SetColor(std::string_view name, const Color& color);
    void SetColor(int id, const Color& color) { _properties.SetColor(id, color); }
    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const { return _properties.GetColor(id, Color::White()); }
    void SetVector(std::string_view name, const Vector4& value);
    void SetVector(int id, const Vector4& value) { _properties.SetVector(id, value); }
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    void SetTexture(int id, Texture* texture) { _properties.SetTexture(id, texture); }
    Texture* GetTexture(std::string_view name) const;

    const ShaderProperties& Properties() const { return _properties; }

private:
    ShaderProperties _properties;
};

} // namespace Engine
