#pragma once

#include "engine/render/shader_property_access.h"

namespace Engine {

// Per-renderer property values laid over the material's without copying it.
class MaterialPropertyBlock : public ShaderPropertyAccess {
public:
    bool IsEmpty() const { return _properties.Empty(); }
    void Clear() { _properties.Clear(); }
};

} // namespace Engine
