#pragma once

#include "engine/assets/asset.h"

#include <cstdint>
#include <string>

namespace Veltra {

enum class ActorAnimationFrequencyType : std::int32_t { MinAndMaxRandom = 0, FibonacciRange = 1 };

// One occasional animation an actor plays now and then by itself (ActorAnimationBehaviour).
class ActorAnimation : public Engine::AssetType<ActorAnimation> {
public:
    ActorAnimationFrequencyType FrequencyType = ActorAnimationFrequencyType::MinAndMaxRandom;
    // MinAndMaxRandom: the lower and upper wait, seconds. FibonacciRange: the counter value to
    // restart at and the highest counter value.
    float FrequencyFirstArgument = 0;
    float FrequencySecondArgument = 0;
    // The skeleton animation's name; its duration is the skeleton data's.
    std::string AnimationAsset;
    // Whether the wait counts down while the actor is grabbed, and while it sits in a tray.
    bool ProgressWhileGrabbed = false;
    bool ProgressWhileInSelection = false;
    // Seconds; above 0 the animation is followed by an empty one that mixes it out.
    float EmptyMixTime = 0;
    std::int32_t AnimationTrackIndex = 0;
};

} // namespace Veltra
