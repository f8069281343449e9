/*
 * Runs a skeleton as a UI graphic. The update only advances the animation state's time; the late
 * update applies that state to the skeleton, computes world transforms and then refreshes the
 * mesh. Initialize creates skeleton and state as a pair from the same data and drops them as a
 * pair.
 */
#include "engine/skeleton/skeleton_graphic.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_mesh.h"
#include "engine/ui/canvas.h"

namespace Engine {

SkeletonGraphic::SkeletonGraphic() : _mesh(std::make_unique<Mesh>()) { _mesh->SetName("Skeleton Graphic"); }

SkeletonGraphic::~SkeletonGraphic() = default;

void SkeletonGraphic::OnCreate() {
    Graphic::OnCreate();
    _hasCreated = true;
    Initialize();
}

void SkeletonGraphic::OnUpdate() {
    if (!_state) return;
    // A timeScale that is not a number fails this comparison too and counts as 0.
    const float scale = timeScale > 0 ? timeScale : 0.0f;
    _state->Update(Time::DeltaTime() * scale);
}

void SkeletonGraphic::OnLateUpdate() {
    if (_skeleton) {
        if (_state) _state->Apply(*_skeleton);
        // Must follow Apply, or the mesh would be built from world transforms that lag behind the
        // pose.
        _skeleton->UpdateWorldTransform();
    }
    UpdateMesh();
}

SkeletonDataAsset* SkeletonGraphic::GetSkeletonDataAsset() const { return _asset.Get(); }

void SkeletonGraphic::SetSkeletonDataAsset(SkeletonDataAsset* asset) {
    _asset = asset;
    // Before creation the asset is only stored; OnCreate then builds from it unless a skeleton
    // already exists.
    if (_hasCreated) Initialize(true);
}

const Mesh* SkeletonGraphic::GetDrawnMesh() const { return _mesh.get(); }

void SkeletonGraphic::UpdateMesh() {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->ReferencePixelsPerUnit() : 1.0f;
    const std::uint64_t version = _skeleton ? _skeleton->Version() : 0;
    // A new skeleton may report the same version as the one it replaces, so _meshDirty forces a
    // build that version and scale alone would skip.
    if (!_meshDirty && version == _builtVersion && scale == _builtScale) return;
    _meshDirty = false;
    _builtVersion = version;
    _builtScale = scale;
    if (_skeleton)
        internal::BuildSkeletonMesh(*_skeleton, 0, static_cast<int>(_skeleton->Slots().size()), nullptr, *_mesh,
                                    _materials, scale);
    else
        _mesh->Clear();
}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (_skeleton && !overwrite) return;
    // Set before the early returns, so that a missing or malformed asset still clears the old
    // picture at the next late update.
    _meshDirty = true;
    _state.reset();
    _skeleton.reset();
    SkeletonDataAsset* asset = _asset.Get();
    if (!asset) return;
    std::shared_ptr<const SkeletonData> data = asset->GetSkeletonData();
    if (!data) {
        Debug::LogError(format("[SkeletonGraphic] '{}' has no valid skeleton data in '{}'",
                               GetGameObject() ? GetGameObject()->GetName() : GetName(), asset->GetName()));
        return;
    }
    _skeleton = std::make_unique<Skeleton>(data);
    if (!initialSkinName.empty()) _skeleton->SetSkin(initialSkinName);
    // Follows SetSkin so that the setup pose can take its attachments from the chosen skin.
    _skeleton->SetToSetupPose();
    _state = std::make_unique<AnimationState>(std::move(data));
    if (!startingAnimation.empty()) _state->SetAnimation(0, startingAnimation, startingLoop);
}

} // namespace Engine
