#pragma once

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace Engine {

// Holds the mesh that the mesh renderer on the same object draws.
class MeshFilter : public Component {
public:
    Mesh* SharedMesh() const { return _mesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { _mesh = mesh; }

private:
    Weak<Mesh> _mesh;
};

} // namespace Engine
