#pragma once

// What the machines share to animate and sound their buttons and their work; each does nothing
// where its skeleton, its animation name or its sound set is missing.

#include "engine/core/object.h"
#include "flow/sound/sound_manager.h"

#include <string>

namespace Engine {
class SkeletonAnimation;
}

namespace Veltra {
class SoundSet;
}

namespace Veltra::internal {

// On track 0.
void PlayOnce(Engine::SkeletonAnimation* skeleton, const std::string& animation);
void PlayLooping(Engine::SkeletonAnimation* skeleton, const std::string& animation);
SoundHandle PlaySounds(const Engine::Weak<SoundSet>& sounds);

} // namespace Veltra::internal
