/*
 * Runs one targeting routine at a time: StartTargeting clears the old results and starts the
 * kind's RunTargeting, whose routine finishes through EndTargeting, while CancelTargeting stops it
 * from outside.
 */
#include "abilities/character_abilities/ability_target.h"

#include "abilities/character_abilities/character_ability.h"
#include "engine/core/game_object.h"

namespace Veltra {

bool AbilityTarget::StartTargeting(CharacterAbility* ability, const AbilityTargetArgs& args) {
    if (_isRunning || !GetGameObject() || !GetGameObject()->ActiveInHierarchy()) return false;
    _targetObjects.clear();
    _targetHits.clear();
    _targetPoints.clear();
    _resultType = TargetResultType::None;
    _isRunning = true;
    const Engine::RoutineHandle started = Engine::StartRoutine(this, RunTargeting(ability, args));
    // The routine may call EndTargeting before StartRoutine returns; storing the handle then would
    // undo its clearing.
    if (_isRunning) _routine = started;
    return true;
}

void AbilityTarget::CancelTargeting() {
    if (_routine.IsRunning()) Engine::StopRoutine(_routine);
    _routine = {};
    _isRunning = false;
}

void AbilityTarget::EndTargeting() {
    _routine = {};
    _isRunning = false;
}

} // namespace Veltra
