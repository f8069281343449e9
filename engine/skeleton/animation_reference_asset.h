#pragma once

#include "engine/assets/asset.h"

#include <string>

namespace Engine {

struct Animation;
class AnimationState;
class SkeletonData;

// One animation named as an asset, so that content refers to it the way it refers to any other
// asset. The asset bears the animation's name; the animation is looked up by that name in the
// data of whichever skeleton plays it.
//
//     auto* idle = Assets::Create<AnimationReferenceAsset>("idle");
//     state->SetAnimation(0, idle->AnimationName(), true);
class AnimationReferenceAsset : public AssetType<AnimationReferenceAsset> {
public:
    const std::string& AnimationName() const { return GetName(); }
    // None when the data has no animation of that name.
    const Animation* GetAnimation(const SkeletonData& data) const;
    // Seconds; 0 when the data has no animation of that name.
    float Duration(const SkeletonData& data) const;
};

} // namespace Engine
