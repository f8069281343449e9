#pragma once

// Occasional animations an actor plays by itself: each listed ActorAnimation waits its own
// time, then plays once on its track, and draws its next wait.
//
//     behaviour->_skeleton = body;             // the actor's world skeleton
//     behaviour->_draggable = actor->Draggable();
//     behaviour->_actorAnimations = {wave, lookAround};
//
// A wait counts down only while the skeleton component is enabled, and (as each animation
// asks) not while the actor is grabbed or sits in a tray. An animation never cuts in: while
// any entry plays on its track, or one this behaviour started there has not run its full
// duration, it waits on (its wait may go below 0) and plays on the first frame the track is
// free. Waits and durations are seconds of scaled game time; durations come from the skeleton
// data of `_skeleton`.

#include "engine/async/routine.h"
#include "engine/core/component.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine {
class SkeletonAnimation;
}

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Veltra {

class ActorAnimation;

struct PersonalActorAnimationState {
    Engine::Weak<ActorAnimation> SourceAnimation;
    // Seconds left.
    float WaitTime = 0;
};

class ActorAnimationBehaviour : public Engine::Component {
public:
    using Hoistel = Studio::Brackwell::Hoistel::Components::Hoistel;

    // Set on the template.
    std::vector<Engine::Weak<ActorAnimation>> _actorAnimations;
    Engine::Weak<Hoistel> _draggable;
    Engine::Weak<Engine::SkeletonAnimation> _skeleton;

    // 1 for n <= 0, else the (n + 2)-th Fibonacci number: 1 gives 2, 2 gives 3, 3 gives 5.
    static std::int32_t GetNthFibonacciNumber(std::int32_t n);

    // One per listed animation, in list order, from the start on.
    const std::vector<PersonalActorAnimationState>& personalAnimationStates() const { return _personalAnimationStates; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void ReturnAnimationToWaitingState(std::size_t stateIndex);
    bool OwnsRunningAnimation(std::int32_t track) const;
    static Engine::Routine ClearOwnStateAfterTime(Engine::Weak<ActorAnimationBehaviour> self, std::int32_t track,
                                                  float seconds);

    std::vector<PersonalActorAnimationState> _personalAnimationStates;
    // The Fibonacci counter of each FibonacciRange state, by its index.
    std::unordered_map<std::size_t, std::int32_t> _timeArguments;
    // Tracks on which an animation this behaviour started has not run its full duration.
    std::vector<std::int32_t> ownRunningAnimations;
};

} // namespace Veltra
