/*
 * Counts down a separate timer for each listed animation and plays the animation when its timer
 * runs out. One routine serves all entries, once a frame, from the start until `running` is
 * cleared or the component is destroyed. Each play that ends sets the idle again.
 */
#include "ui/effects/skeleton_button_animations.h"

#include "engine/assets/random.h"
#include "engine/core/time.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_graphic.h"

namespace Veltra::UI {

namespace {
float Draw(const SkeletonButtonAnimations::AnimationData& entry) { return Engine::Random::Range(entry.minInterval, entry.maxInterval); }
} // namespace

void SkeletonButtonAnimations::OnStart() {
    PlayIdle();
    // Drawn before the routine starts, because its first pass already counts these values down.
    for (AnimationData& entry : animations) entry.currentInterval = Draw(entry);
    routine = Engine::StartRoutine(this, Run(this));
}

void SkeletonButtonAnimations::OnDestroy() {
    running = false;
    Engine::StopRoutine(routine);
}

Engine::Routine SkeletonButtonAnimations::Run(Engine::Weak<SkeletonButtonAnimations> self) {
    while (self && self->running) {
        const float frame = Engine::Time::DeltaTime();
        for (AnimationData& entry : self->animations) {
            // The count goes on while the animation plays, so intervals run from start to start:
            // with 2 s drawn and frames of 0.5 s, the fourth pass plays it.
            entry.currentInterval -= frame;
            if (entry.currentInterval > 0) continue;
            self->Play(entry);
            entry.currentInterval = Draw(entry);
        }
        co_await Engine::NextFrame();
    }
}

void SkeletonButtonAnimations::PlayIdle() {
    Engine::SkeletonGraphic* graphic = skeletonGraphic.Get();
    Engine::AnimationState* state = graphic ? graphic->GetAnimationState() : nullptr;
    if (state) state->SetAnimation(0, idleAnimation, true);
}

void SkeletonButtonAnimations::Play(const AnimationData& entry) {
    Engine::SkeletonGraphic* graphic = skeletonGraphic.Get();
    Engine::AnimationState* state = graphic ? graphic->GetAnimationState() : nullptr;
    Engine::TrackEntry* played = state ? state->SetAnimation(1, entry.animation, false) : nullptr;
    if (!played) return;
    // The callback can outlive the component, hence the weak handle.
    played->Complete().Add([self = Engine::Weak<SkeletonButtonAnimations>(this)](Engine::TrackEntry*) {
        if (self) self->PlayIdle();
    });
}

} // namespace Veltra::UI
