#pragma once

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"

#include <memory>

namespace Engine {

class Mesh;

// Draws the particles of the particle system on its object, each a square of its size and
// colour turned by its rotation, showing `sprite` (a plain square without one), in the
// renderer's sorting layer and order. The squares make one mesh, held by the mesh filter on
// the object (added when missing) and rebuilt at the late update.
class ParticleSystemRenderer : public MeshRenderer {
public:
    ParticleSystemRenderer();
    ~ParticleSystemRenderer() override;

    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }

    // Nothing is drawn while no particle lives.
    bool Draws() const override;
    // Brings the mesh up to date now rather than at the late update.
    void UpdateMesh();

protected:
    void OnLateUpdate() override;

private:
    Weak<Sprite> _sprite;
    std::unique_ptr<Mesh> _mesh;
};

} // namespace Engine
