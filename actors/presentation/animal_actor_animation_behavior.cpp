/*
 * Switches an animal between two animation sets and keeps the active one going. currentState
 * points at one of the behaviour's own two sets; placement and reset events and the authored calls
 * choose it through SwitchTo, which calls StartState on entry, and OnUpdate then feeds the frame
 * time to StateUpdate. Both sets write to the same track, so only the current one may be updated.
 */
#include "actors/presentation/animal_actor_animation_behavior.h"

#include "actors/animals/draggable_2d_animal.h"
#include "actors/drag/hoistel.h"
#include "actors/presentation/actor_animation.h"
#include "engine/assets/random.h"
#include "engine/core/time.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"

namespace Veltra {

namespace {

Engine::AnimationState* StateOf(const Engine::Weak<Engine::SkeletonAnimation>& skeleton) {
    Engine::SkeletonAnimation* animation = skeleton.Get();
    return animation ? animation->GetAnimationState() : nullptr;
}

} // namespace

// The sets

std::int32_t StateAnimations::GetNextAnimationIndex() const {
    const auto count = static_cast<std::int32_t>(actorAnimations.size());
    if (count == 0) return 0;
    if (playType == AnimationPlayTypes::Random) return Engine::Random::Range(0, count);
    // With three animations the order is 0, 1, 2, 0; an index left too high by a shortened list
    // also wraps to 0.
    return animationIndex + 1 >= count ? 0 : animationIndex + 1;
}

void StateAnimations::StartState(Engine::SkeletonAnimation* startedOn) {
    skeleton = startedOn;
    animationIndex = playType == AnimationPlayTypes::Sequential ? 0 : GetNextAnimationIndex();
    Engine::AnimationState* state = StateOf(skeleton);
    if (!state) return;
    if (Engine::TrackEntry* current = state->GetCurrent(kTrack)) current->SetLoop(false);
    // Cleared before the new animation is looked up, so entering an empty set also ends what the
    // previous set was playing.
    state->ClearTrack(kTrack);
    const ActorAnimation* animation = Indexed();
    if (!animation) return;
    Engine::TrackEntry* entry = state->SetAnimation(kTrack, animation->AnimationAsset, loops);
    if (entry && !loops) entry->SetTrackEnd(entry->GetAnimation().duration);
}

void StateAnimations::StateUpdate(float deltaTime) {
    // A looping set stays on the animation StartState picked.
    if (loops) return;
    remainingDuration -= deltaTime;
    if (remainingDuration > 0) return;
    animationIndex = GetNextAnimationIndex();
    const ActorAnimation* animation = Indexed();
    Engine::AnimationState* state = StateOf(skeleton);
    // remainingDuration stays spent here, so the next update draws another index at once instead
    // of sitting out a wait for a lost animation.
    if (!animation || !state) return;
    Engine::TrackEntry* entry = state->SetAnimation(kTrack, animation->AnimationAsset, false);
    const float duration = entry ? entry->GetAnimation().duration : 0;
    if (entry) entry->SetTrackEnd(duration);
    // Covers the clip and the pause together: after a 2 second clip with arguments 3 and 5, the
    // next one starts 5 to 7 seconds after this one did. A name that gave no entry counts as 0
    // seconds, leaving just the pause.
    remainingDuration =
        duration + Engine::Random::Range(animation->FrequencyFirstArgument, animation->FrequencySecondArgument);
}

const ActorAnimation* StateAnimations::Indexed() const {
    // Also covers the empty set, where index 0 is already outside.
    if (animationIndex < 0 || static_cast<std::size_t>(animationIndex) >= actorAnimations.size()) return nullptr;
    return actorAnimations[static_cast<std::size_t>(animationIndex)].Get();
}

// Lifecycle

void AnimalActorAnimationBehavior::OnStart() {
    Draggable2DAnimal* animal = animalActor.Get();
    if (Hoistel* draggable = animal ? animal->Draggable() : nullptr) {
        Engine::Weak<AnimalActorAnimationBehavior> self = this;
        _placedToken = draggable->e_Placed().Add([self](const IPlacedEventData& data) {
            if (self) self->Placed(data);
        });
        _resetToken = draggable->e_Reset().Add([self](const IResetEventData&) {
            if (self) self->Reset();
        });
    }
    currentState = &idleState;
    currentState->StartState(skeleton.Get());
}

void AnimalActorAnimationBehavior::OnUpdate() {
    const Engine::SkeletonAnimation* animation = skeleton.Get();
    if (!currentState || statePaused || !animation || !animation->IsEnabled()) return;
    currentState->StateUpdate(Engine::Time::DeltaTime());
}

void AnimalActorAnimationBehavior::OnDestroy() {
    Draggable2DAnimal* animal = animalActor.Get();
    if (Hoistel* draggable = animal ? animal->Draggable() : nullptr) {
        draggable->e_Placed().Remove(_placedToken);
        draggable->e_Reset().Remove(_resetToken);
    }
}

// Transitions

void AnimalActorAnimationBehavior::Placed(const IPlacedEventData& /*data*/) {
    Draggable2DAnimal* animal = animalActor.Get();
    Hoistel* draggable = animal ? animal->Draggable() : nullptr;
    Hoistel* parent = draggable ? draggable->MyParentHoistelComponent() : nullptr;
    if (!parent) {
        SwitchTo(idleState);
        return;
    }
    Base2DActor* holder = parent->Actor();
    // A parent without an actor or tags changes nothing: the animal keeps whichever set it had.
    if (!holder || !holder->GetTagContainer()) return;
    SwitchTo(sittingState);
}

void AnimalActorAnimationBehavior::Reset() { SwitchTo(idleState); }

// Sleeping has no set of its own and borrows the sitting one, so a reset event ends it just as
// WakeUp does.
void AnimalActorAnimationBehavior::GoToSleep() { SwitchTo(sittingState); }

void AnimalActorAnimationBehavior::WakeUp() { Reset(); }

void AnimalActorAnimationBehavior::SwitchTo(StateAnimations& target) {
    // Being put from one tagged actor onto another must not clear the track and restart the set in
    // mid-animation.
    if (currentState == &target) return;
    currentState = &target;
    target.StartState(skeleton.Get());
}

} // namespace Veltra
