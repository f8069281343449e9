#pragma once

#include "engine/render/renderer.h"

#include <vector>

namespace Engine {

class Material;
class Mesh;

// Draws the mesh of the mesh filter on its object as vertex-coloured triangles, textured where
// the mesh has texture runs.
class MeshRenderer : public Renderer {
public:
    // The filter's mesh; none without a filter or a mesh.
    Mesh* GetMesh() const;

    Bounds GetLocalBounds() const override;
    bool Draws() const override;

    // One material per part of the mesh, in order; drawing tints by the first, which is also
    // the shared material.
    virtual const std::vector<Weak<Material>>& SharedMaterials() const { return _sharedMaterials; }
    void SetSharedMaterials(std::vector<Weak<Material>> materials);

private:
    std::vector<Weak<Material>> _sharedMaterials;
};

} // namespace Engine
