#pragma once

#include "engine/render/mesh_renderer.h"

#include <memory>
#include <vector>

namespace Engine {

class Material;
class Mesh;

// Draws one part of a separated skeleton (SkeletonRenderSeparator); its sorting order places
// the part among other renderers. Its mesh is filled by the skeleton's renderer.
class SkeletonPartsRenderer : public MeshRenderer {
public:
    SkeletonPartsRenderer();
    ~SkeletonPartsRenderer() override;

    const std::vector<Weak<Material>>& SharedMaterials() const override { return _materials; }

    // Engine-internal: the part's mesh (held by the mesh filter on the object, added when missing).
    Mesh& PartMesh();
    std::vector<Weak<Material>>& PartMaterials() { return _materials; }

protected:
    void OnCreate() override;

private:
    std::unique_ptr<Mesh> _mesh;
    std::vector<Weak<Material>> _materials;
};

} // namespace Engine
