#pragma once

// The idle and sitting animation sets of an animal, on track 1 of its skeleton (the animal's
// own code keeps track 0). The idle set plays while the animal stands on the ground, the
// sitting set while it is placed on an actor with tags; a looping set plays its one animation
// on and on, any other plays its animations one after the other (at random or in order), each
// followed by a random wait. An empty set plays nothing.

#include "engine/core/component.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {
class SkeletonAnimation;
}

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Studio::Brackwell::Hoistel::Data::Abstractions {
class IPlacedEventData;
class IResetEventData;
} // namespace Studio::Brackwell::Hoistel::Data::Abstractions

namespace Veltra {

class ActorAnimation;
class Draggable2DAnimal;

// A label only.
enum class AnimationStates : std::int32_t { Idle = 0, Sitting = 1, Standing = 2, Eating = 3 };
enum class AnimationPlayTypes : std::int32_t { Random = 0, Sequential = 1 };

class StateAnimations {
public:
    static constexpr std::int32_t kTrack = 1;

    StateAnimations() = default;
    explicit StateAnimations(AnimationStates label, AnimationPlayTypes type = AnimationPlayTypes::Random,
                             std::vector<Engine::Weak<ActorAnimation>> animations = {})
        : state(label), playType(type), actorAnimations(std::move(animations)) {}

    AnimationStates state = AnimationStates::Idle;
    AnimationPlayTypes playType = AnimationPlayTypes::Random;
    // Of each, only the animation and the frequency arguments count: the wait after it, a
    // uniform range in seconds.
    std::vector<Engine::Weak<ActorAnimation>> actorAnimations;
    std::int32_t animationIndex = 0;
    bool loops = false;
    // Seconds until the next animation; kept when the set is left and entered again.
    float remainingDuration = 0;
    Engine::Weak<Engine::SkeletonAnimation> skeleton;

    // Random: any index; Sequential: the one after the current, wrapping. 0 for an empty set.
    std::int32_t GetNextAnimationIndex() const;
    void StartState(Engine::SkeletonAnimation* skeleton);
    // `deltaTime`: seconds of scaled game time.
    void StateUpdate(float deltaTime);

private:
    // The animation at `animationIndex`; none when the index is outside the set.
    const ActorAnimation* Indexed() const;
};

class AnimalActorAnimationBehavior : public Engine::Component {
public:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;
    using IPlacedEventData = Studio::Brackwell::Hoistel::Data::Abstractions::IPlacedEventData;
    using IResetEventData = Studio::Brackwell::Hoistel::Data::Abstractions::IResetEventData;

    // Set on the template.
    Engine::Weak<Engine::SkeletonAnimation> skeleton;
    Engine::Weak<Draggable2DAnimal> animalActor;
    StateAnimations idleState{AnimationStates::Idle};
    StateAnimations sittingState{AnimationStates::Sitting};
    // Pauses the current set's animations; nothing sets it at run time.
    bool statePaused = false;

    const StateAnimations* CurrentState() const { return currentState; }

    // Wired to the animal's drag component at start.
    void Placed(const IPlacedEventData& data);
    void Reset();
    // Bound to authored events.
    void GoToSleep();
    void WakeUp();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SwitchTo(StateAnimations& target);

    StateAnimations* currentState = nullptr;
    std::uint64_t _placedToken = 0;
    std::uint64_t _resetToken = 0;
};

} // namespace Veltra
