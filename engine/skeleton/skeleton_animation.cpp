/*
 * Ties an AnimationState to the renderer's skeleton: Initialize builds both, OnUpdate advances the
 * time and ApplyAnimation writes the pose.
 */
#include "engine/skeleton/skeleton_animation.h"

#include "engine/core/time.h"

#include <algorithm>

namespace Engine {

void SkeletonAnimation::Initialize(bool overwrite) {
    if (IsValid() && _state && !overwrite) return;
    SkeletonRenderer::Initialize(overwrite);
    // Dropped before the skeleton is checked, so a failed build leaves no state and OnUpdate does
    // nothing.
    _state.reset();
    Skeleton* skeleton = GetSkeleton();
    if (!skeleton) return;
    _state = std::make_unique<AnimationState>(skeleton->SharedData());
    if (!animationName.empty()) _state->SetAnimation(0, animationName, loop);
}

void SkeletonAnimation::OnUpdate() {
    if (!_state) return;
    const float scale = timeScale > 0 ? timeScale : 0.0f;
    _state->Update(Time::DeltaTime() * scale);
}

void SkeletonAnimation::ApplyAnimation() {
    if (_state && GetSkeleton()) _state->Apply(*GetSkeleton());
}

} // namespace Engine
