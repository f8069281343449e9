#pragma once

// Shakes _shakeTarget's local position for _shakeTime seconds, up to a world unit each way on
// every axis; then, with _resetToStart, puts it back where it was. The work runs on the target
// actor, so it ends when that actor goes.

#include "abilities/character_abilities/base_ability_effect.h"
#include "engine/async/routine.h"
#include "engine/math/vector3.h"

namespace Engine {
class Transform;
}

namespace Veltra {

class ShakeAbilityEffect : public BaseAbilityEffect {
public:
    static constexpr Engine::Vector3 ShakeStrength{1, 1, 1};

    Engine::Weak<Engine::Transform> _shakeTarget;
    float _shakeTime = 1; // seconds
    bool _resetToStart = true;

    void Play(BaseActionAbility* ability, Actor* target, Actor* owner) override;
    bool IsPlaying() const { return _shakeRoutine.IsRunning(); }

private:
    static Engine::Routine Shake(Engine::Weak<ShakeAbilityEffect> self);

    Engine::RoutineHandle _shakeRoutine;
};

} // namespace Veltra
