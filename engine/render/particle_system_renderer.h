#pragma once

#include "engine/render/renderer.h"

namespace Engine {

// The renderer of a particle system. Particles are not drawn; the type lets code tell
// particle renderers apart from the others.
class ParticleSystemRenderer : public Renderer {
public:
    bool Draws() const override { return false; }
};

} // namespace Engine
