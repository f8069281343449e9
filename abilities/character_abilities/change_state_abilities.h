#pragma once

// Abilities that switch actors between a "normal" and an "overlapping" state while they run:
// ChangeStateOverlap2DAbility by what overlaps the owner (the owner itself or each overlapped
// actor changes; one step per physics step, with a Proc log, effects and sound when something
// enters), ChangeStateLayer2DAbility by whether anything on its layers overlaps the owner (each
// frame), ChangeStateConsumeAbility after its consume run, by whether it has a target. Two
// tests guard every change (internal::CanEnterOverlapping, internal::CanReturnToNormal); an
// empty state id changes nothing, an actor without a machine is left alone. Cancelling returns
// what they changed to normal.

#include "abilities/character_abilities/character_consume_base_ability.h"
#include "abilities/character_abilities/overlap_2d_base_ability.h"
#include "flow/sound/sound_manager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veltra {

class SoundSet;

enum class ChangeStateAbilityTarget : std::int32_t { Owner = 0, OverlappedActor = 1 };

// The two ids and whether a change needs the actor to be in the other one.
struct ChangeStateIds {
    Engine::StringReference _normalStateID;
    Engine::StringReference _overlappingStateID;
    bool _strictStateChanges = false;
};

namespace internal {
// The overlapping id is set and the actor has no current state, or (strict) is in normal, or
// (not strict) is anywhere but overlapping.
bool CanEnterOverlapping(const Actor* actor, const ChangeStateIds& ids);
// The same toward normal.
bool CanReturnToNormal(const Actor* actor, const ChangeStateIds& ids);
// Changes `actor` to overlapping or normal when its test passes; true when it changed.
bool EnterOverlapping(Actor* actor, const ChangeStateIds& ids);
bool ReturnToNormal(Actor* actor, const ChangeStateIds& ids);
} // namespace internal

class ChangeStateOverlap2DAbility : public Overlap2DBaseAbility {
public:
    // Set in the editor.
    ChangeStateIds _ids;
    ChangeStateAbilityTarget _target = ChangeStateAbilityTarget::Owner;
    bool _reverseWhenNoLongerOverlapping = true;
    Engine::Weak<SoundSet> _sounds;

    bool AbilityHasEverProc() const { return _abilityHasEverProc; }
    void AbilityCanceled() override;

protected:
    Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                     CharacterAbilityArgs args) override;

private:
    static Engine::Routine Switch(Engine::Weak<ChangeStateOverlap2DAbility> self);
    void Step();
    void Proc();

    std::vector<Engine::Weak<Base2DActor>> _lastOverlappedActors;
    bool _abilityHasEverProc = false;
    SoundHandle _soundSource;
};

class ChangeStateLayer2DAbility : public Layer2DBaseAbility {
public:
    ChangeStateIds _ids;

    void AbilityCanceled() override;

protected:
    Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                     CharacterAbilityArgs args) override;

private:
    static Engine::Routine Switch(Engine::Weak<ChangeStateLayer2DAbility> self);
};

class ChangeStateConsumeAbility : public CharacterConsumeBaseAbility {
public:
    ChangeStateIds _ids;

    void AbilityCanceled() override;

protected:
    Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                     CharacterAbilityArgs args) override;

private:
    static Engine::Routine ConsumeThenSwitch(Engine::Weak<ChangeStateConsumeAbility> self,
                                             Engine::Weak<CharacterAbilityManager> parentManager,
                                             CharacterAbilityArgs args);
};

} // namespace Veltra
