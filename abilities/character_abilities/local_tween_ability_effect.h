#pragma once

// Moves and turns _tweenTarget through _tweenPoints (point 0 is the rest pose) in local space,
// one step to each later point, all steps together lasting _tweenTime; then, with
// _resetToStart, snaps it back to the rest pose. The moves start from wherever the target is.
// The work runs on the target actor, so it ends when that actor goes.

#include "abilities/character_abilities/base_ability_effect.h"
#include "engine/async/routine.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Veltra {

class LocalTweenAbilityEffect : public BaseAbilityEffect {
public:
    Engine::Weak<Engine::Transform> _tweenTarget;
    std::vector<Engine::Weak<Engine::Transform>> _tweenPoints;
    // Seconds for all the steps.
    float _tweenTime = 1;
    bool _resetToStart = true;

    void Play(BaseActionAbility* ability, Actor* target, Actor* owner) override;
    bool IsPlaying() const { return _tweenRoutine.IsRunning(); }

private:
    static Engine::Routine TweenThroughPoints(Engine::Weak<LocalTweenAbilityEffect> self);

    Engine::RoutineHandle _tweenRoutine;
};

} // namespace Veltra
