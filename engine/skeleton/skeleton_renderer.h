#pragma once

#include "engine/core/callback_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/skeleton/skeleton.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Material;
class Mesh;
class SkeletonDataAsset;

// Draws a skeleton: each slot's attachment as a quad on its bone, tinted by the slot's and the
// attachment's colours, in slot order. The quads make one mesh, held by the mesh filter on the
// object (added when missing), rebuilt at the late update whenever the skeleton changed; its
// material list has one entry per run of slots drawn with the same material (a slot's custom
// material, else the renderer's).
class SkeletonRenderer : public MeshRenderer {
public:
    SkeletonRenderer();
    ~SkeletonRenderer() override;

    // Skin set when the skeleton is built; empty keeps the data's default skin.
    std::string initialSkinName;

    SkeletonDataAsset* GetSkeletonDataAsset() const;
    // After creation, builds the skeleton again from the new asset.
    void SetSkeletonDataAsset(SkeletonDataAsset* asset);
    // Builds the skeleton from the asset (parsing it when needed); again when `overwrite`.
    virtual void Initialize(bool overwrite = false);
    // Built from valid data.
    bool IsValid() const { return _skeleton != nullptr; }
    // None until built.
    Skeleton* GetSkeleton() const { return _skeleton.get(); }

    // After every rebuild of the mesh and the material list.
    CallbackList<SkeletonRenderer*>& OnMeshAndMaterialsRebuilt() { return _meshAndMaterialsRebuilt; }
    const std::vector<Weak<Material>>& SharedMaterials() const override { return _materials; }
    // Brings the mesh up to date now rather than at the late update.
    void UpdateMesh();
    // For changes the skeleton cannot see (a separator switched on or off).
    void MarkMeshDirty() { _meshDirty = true; }

    // False while a render separator on the object draws the skeleton in parts instead.
    bool Draws() const override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    // Poses the skeleton (when a camera saw it at the last draw, or it was never posed), then
    // brings the mesh up to date.
    void OnLateUpdate() override;
    // Sets the bones' local pose before the world transforms are computed; nothing here.
    virtual void ApplyAnimation() {}

private:
    void RebuildMesh();

    Weak<SkeletonDataAsset> _asset;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<Mesh> _mesh;
    std::vector<Weak<Material>> _materials;
    std::uint64_t _builtVersion = 0;
    std::int64_t _builtMaterialId = 0;
    bool _meshDirty = true;
    bool _posed = false;
    bool _separated = false;
    bool _hasCreated = false;
    CallbackList<SkeletonRenderer*> _meshAndMaterialsRebuilt;
};

} // namespace Engine
