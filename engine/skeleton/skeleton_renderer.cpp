/*
 * Builds a skeleton from its asset, poses it at the late update and turns its slots into a mesh.
 * Creation, enabling and the late update lead to UpdateMesh, which compares the skeleton's version
 * and the material with those of the last build and calls RebuildMesh only on a difference or a
 * dirty mark. The rebuild also settles whether a separator on the object takes over the drawing.
 */
#include "engine/skeleton/skeleton_renderer.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_mesh.h"
#include "engine/skeleton/skeleton_render_separator.h"

namespace Engine {

SkeletonRenderer::SkeletonRenderer() : _mesh(std::make_unique<Mesh>()) { _mesh->SetName("Skeleton"); }

// Defined here, where Mesh is a complete type; the header only declares it, and unique_ptr needs
// the whole type to delete it.
SkeletonRenderer::~SkeletonRenderer() = default;

void SkeletonRenderer::OnCreate() {
    _hasCreated = true;
    Initialize();
}

void SkeletonRenderer::OnEnable() {
    Renderer::OnEnable();
    UpdateMesh();
}

void SkeletonRenderer::OnLateUpdate() {
    // Off every camera the pose waits: what nobody sees need not move. The bounds tested are
    // those of the last pose drawn, which travel with the object.
    if (_skeleton && (IsVisible() || !_posed)) {
        _posed = true;
        ApplyAnimation();
        _skeleton->UpdateWorldTransform();
    }
    UpdateMesh();
}

SkeletonDataAsset* SkeletonRenderer::GetSkeletonDataAsset() const { return _asset.Get(); }

void SkeletonRenderer::SetSkeletonDataAsset(SkeletonDataAsset* asset) {
    _asset = asset;
    // Before creation the asset is only stored; OnCreate then builds from it.
    if (_hasCreated) Initialize(true);
}

void SkeletonRenderer::Initialize(bool overwrite) {
    if (_skeleton && !overwrite) return;
    _skeleton.reset();
    // A new skeleton may report the same version as the one built last, so the mark forces the
    // rebuild.
    _meshDirty = true;
    _posed = false;
    SkeletonDataAsset* asset = _asset.Get();
    if (!asset) {
        UpdateMesh();
        return;
    }
    std::shared_ptr<const SkeletonData> data = asset->GetSkeletonData();
    if (!data) {
        Debug::LogError(format("[SkeletonRenderer] '{}' has no valid skeleton data in '{}'",
                               GetGameObject() ? GetGameObject()->GetName() : GetName(), asset->GetName()));
        UpdateMesh();
        return;
    }
    _skeleton = std::make_unique<Skeleton>(std::move(data));
    if (!initialSkinName.empty()) _skeleton->SetSkin(initialSkinName);
    _skeleton->SetToSetupPose();
    UpdateMesh();
}

// _separated dates from the last rebuild, so the answer changes together with the meshes.
bool SkeletonRenderer::Draws() const { return !_separated && MeshRenderer::Draws(); }

void SkeletonRenderer::UpdateMesh() {
    const Material* material = SharedMaterial();
    const std::int64_t materialId = material ? material->GetInstanceID() : 0;
    const std::uint64_t version = _skeleton ? _skeleton->Version() : 0;
    if (!_meshDirty && version == _builtVersion && materialId == _builtMaterialId) return;
    // Recorded before the callbacks run, so a listener that calls UpdateMesh again returns at once
    // unless something changed meanwhile.
    _meshDirty = false;
    _builtVersion = version;
    _builtMaterialId = materialId;
    RebuildMesh();
    _meshAndMaterialsRebuilt.Invoke(this);
}

void SkeletonRenderer::RebuildMesh() {
    if (GameObject* owner = GetGameObject()) {
        MeshFilter* filter = owner->GetComponent<MeshFilter>();
        if (!filter) filter = owner->AddComponent<MeshFilter>();
        if (filter->SharedMesh() != _mesh.get()) filter->SetSharedMesh(_mesh.get());
    }
    Material* fallback = SharedMaterial();
    auto* separator = GetComponent<SkeletonRenderSeparator>();
    _separated = _skeleton && separator && separator->IsSeparating();
    if (_skeleton) {
        const int slotCount = static_cast<int>(_skeleton->Slots().size());
        // Covers all slots even while separated; Draws then keeps this mesh from being drawn.
        internal::BuildSkeletonMesh(*_skeleton, 0, slotCount, fallback, *_mesh, _materials);
    } else {
        _mesh->Clear();
        _materials.clear();
    }
    if (!separator) return;
    if (_separated)
        separator->BuildParts(*_skeleton, fallback);
    else
        separator->ClearParts();
}

} // namespace Engine
