/*
 * Gives a skeleton part its own mesh and keeps the mesh filter on its object pointing at it.
 */
#include "engine/skeleton/skeleton_parts_renderer.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace Engine {

SkeletonPartsRenderer::SkeletonPartsRenderer() : _mesh(std::make_unique<Mesh>()) { _mesh->SetName("Skeleton Part"); }

SkeletonPartsRenderer::~SkeletonPartsRenderer() = default;

void SkeletonPartsRenderer::OnCreate() { PartMesh(); }

Mesh& SkeletonPartsRenderer::PartMesh() {
    if (GameObject* owner = GetGameObject()) {
        MeshFilter* filter = owner->GetComponent<MeshFilter>();
        if (!filter) filter = owner->AddComponent<MeshFilter>();
        // Checked at each call, so a filter that was given another mesh is set back to this one.
        // Without an owning object the mesh is returned unattached.
        if (filter->SharedMesh() != _mesh.get()) filter->SetSharedMesh(_mesh.get());
    }
    return *_mesh;
}

} // namespace Engine
