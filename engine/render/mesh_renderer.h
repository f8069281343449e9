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
};

} // namespace Engine
