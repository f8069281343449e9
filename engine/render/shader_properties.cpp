/*
 * Keeps the values in a flat list that is searched from the front and holds at most one entry per
 * id. Every setter ends in Set, which overwrites an existing entry whatever its kind; the getters
 * use Find and then check the kind.
 */
#include "engine/render/shader_properties.h"

namespace Engine {

void ShaderProperties::Set(int id, Kind kind, const Vector4& value) {
    for (Entry& entry : _entries)
        if (entry.id == id) {
            entry.kind = kind;
            entry.value = value;
            // An entry that changes from a texture to another kind must not keep the old texture.
            entry.texture.Reset();
            return;
        }
    _entries.push_back({id, kind, value, {}});
}

void ShaderProperties::SetTexture(int id, Texture* texture) {
    // Creates or retypes the entry first, so the loop below finds one. A null texture still leaves
    // an entry, and Has reports it.
    Set(id, Kind::Texture, {});
    for (Entry& entry : _entries)
        if (entry.id == id) entry.texture = texture;
}

const ShaderProperties::Entry* ShaderProperties::Find(int id) const {
    for (const Entry& entry : _entries)
        if (entry.id == id) return &entry;
    return nullptr;
}

float ShaderProperties::GetFloat(int id, float fallback) const {
    const Entry* e = Find(id);
    return e && e->kind == Kind::Float ? e->value.x : fallback;
}

Color ShaderProperties::GetColor(int id, const Color& fallback) const {
    const Entry* e = Find(id);
    if (!e || (e->kind != Kind::Color && e->kind != Kind::Vector)) return fallback;
    return {e->value.x, e->value.y, e->value.z, e->value.w};
}

Vector4 ShaderProperties::GetVector(int id, const Vector4& fallback) const {
    const Entry* e = Find(id);
    return e && (e->kind == Kind::Vector || e->kind == Kind::Color) ? e->value : fallback;
}

Texture* ShaderProperties::GetTexture(int id) const {
    const Entry* e = Find(id);
    return e && e->kind == Kind::Texture ? e->texture.Get() : nullptr;
}

} // namespace Engine
