#include "engine/skeleton/skeleton_graphic.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/skeleton/skeleton_data_asset.h"

namespace Engine {

void SkeletonGraphic::OnCreate() {
    Graphic::OnCreate();
    _hasCreated = true;
    Initialize();
}

void SkeletonGraphic::OnUpdate() {
    if (!_state) return;
    const float scale = timeScale > 0 ? timeScale : 0.0f;
    _state->Update(Time::DeltaTime() * scale);
}

SkeletonDataAsset* SkeletonGraphic::GetSkeletonDataAsset() const { return _asset.Get(); }

void SkeletonGraphic::SetSkeletonDataAsset(SkeletonDataAsset* asset) {
    _asset = asset;
    if (_hasCreated) Initialize(true);
}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (_skeleton && !overwrite) return;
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
    _skeleton->SetToSetupPose();
    _state = std::make_unique<AnimationState>(std::move(data));
    if (!startingAnimation.empty()) _state->SetAnimation(0, startingAnimation, startingLoop);
}

} // namespace Engine
