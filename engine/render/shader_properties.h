#pragma once

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/render/texture.h"

#include <vector>

namespace Engine {

// Named values a shader reads: floats, colours, vectors and textures, keyed by property id.
class ShaderProperties {
public:
    enum class Kind { Float, Color, Vector, Texture };

    void SetFloat(int id, float value) { Set(id, Kind::Float, {value, 0, 0, 0}); }
    void SetColor(int id, const Color& c) { Set(id, Kind::Color, {c.r, c.g, c.b, c.a}); }
    void SetVector(int id, const Vector4& v) { Set(id, Kind::Vector, v); }
    void SetTexture(int id, Texture* texture);

    bool Has(int id) const { return Find(id) != nullptr; }
    bool Has(int id, Kind kind) const {
        const Entry* e = Find(id);
        return e && e->kind == kind;
    }
    // The stored value, or the given fallback when the property is missing.
    float GetFloat(int id, float fallback = 0.0f) const;
    Color GetColor(int id, const Color& fallback = Color()) const;
    Vector4 GetVector(int id, const Vector4& fallback = Vector4()) const;
    Texture* GetTexture(int id) const;

    bool Empty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        int id;
        Kind kind;
        Vector4 value;
        Weak<Texture> texture;
    };
    void Set(int id, Kind kind, const Vector4& value);
    const Entry* Find(int id) const;

    std::vector<Entry> _entries;
};

} // namespace Engine
