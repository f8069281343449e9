/*
 * Guards the animation and sound calls of the machines, so callers can pass unset members as they
 * are.
 */
#include "items/machines/machine_effects.h"

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "flow/sound/sound_set.h"

namespace Veltra::internal {

void PlayOnce(Engine::SkeletonAnimation* skeleton, const std::string& animation) {
    if (skeleton && !animation.empty() && skeleton->GetAnimationState())
        skeleton->GetAnimationState()->SetAnimation(0, animation, false);
}

// Shares track 0 with PlayOnce, so each call replaces what the other set there.
void PlayLooping(Engine::SkeletonAnimation* skeleton, const std::string& animation) {
    if (skeleton && !animation.empty() && skeleton->GetAnimationState())
        skeleton->GetAnimationState()->SetAnimation(0, animation, true);
}

SoundHandle PlaySounds(const Engine::Weak<SoundSet>& sounds) {
    if (SoundSet* set = sounds.Get()) return SoundManager::PlaySound(set);
    // An empty handle stands for no sound.
    return {};
}

} // namespace Veltra::internal
