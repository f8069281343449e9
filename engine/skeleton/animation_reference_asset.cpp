/*
 * Looks the asset's name up afresh in the skeleton data given to each call, so nothing found for
 * one skeleton is kept.
 */
#include "engine/skeleton/animation_reference_asset.h"

#include "engine/skeleton/skeleton_data.h"

namespace Engine {

const Animation* AnimationReferenceAsset::GetAnimation(const SkeletonData& data) const {
    return data.FindAnimation(AnimationName());
}

float AnimationReferenceAsset::Duration(const SkeletonData& data) const {
    const Animation* animation = GetAnimation(data);
    return animation ? animation->duration : 0.0f;
}

} // namespace Engine
