#pragma once

#include "engine/render/shader_properties.h"

#include <string_view>

namespace Engine {

// The named and numbered property setters and getters that materials and property blocks
// share. A name is turned into its id (Shader::PropertyToID) on every call; hot code keeps ids.
class ShaderPropertyAccess {
public:
    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const { return _properties.Has(id); }
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value) { _properties.SetFloat(id, value); }
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const { return _properties.GetFloat(id); }
    void SetColor(std::string_view name, const Color& color);
    void SetColor(int id, const Color& color) { _properties.SetColor(id, color); }
    // White when there is no such colour.
    Color GetColor(std::string_view name) const;
    Color GetColor(int id) const { return _properties.GetColor(id, Color::White()); }
    void SetVector(std::string_view name, const Vector4& value);
    void SetVector(int id, const Vector4& value) { _properties.SetVector(id, value); }
    Vector4 GetVector(std::string_view name) const;
    Vector4 GetVector(int id) const { return _properties.GetVector(id); }
    void SetTexture(std::string_view name, Texture* texture);
    void SetTexture(int id, Texture* texture) { _properties.SetTexture(id, texture); }
    Texture* GetTexture(std::string_view name) const;
    Texture* GetTexture(int id) const { return _properties.GetTexture(id); }

    const ShaderProperties& Properties() const { return _properties; }

protected:
    ShaderProperties _properties;
};

} // namespace Engine
