/*
 * Asks the mesh filter anew on every call, so a swapped mesh takes effect at once; without a mesh,
 * the bounds are the default ones and nothing is drawn.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace Engine {

Mesh* MeshRenderer::GetMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh() : nullptr;
}

Bounds MeshRenderer::GetLocalBounds() const {
    const Mesh* mesh = GetMesh();
    return mesh ? mesh->GetBounds() : Bounds();
}

bool MeshRenderer::Draws() const {
    const Mesh* mesh = GetMesh();
    return mesh && !mesh->Triangles().empty();
}

} // namespace Engine
