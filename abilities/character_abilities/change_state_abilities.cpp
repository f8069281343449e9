/*
 * Moves actors between two states by polling: a loop per ability looks at its overlaps or its
 * target and calls EnterOverlapping or ReturnToNormal. Both go through CanChange, which refuses a
 * change that is already made, so the loops may repeat the same call each time round. The loops
 * are static and hold the ability weakly, because it can disappear during a wait or a state
 * change. Cancelling undoes the changes first and calls the base last, since the base forgets the
 * owner.
 */
#include "abilities/character_abilities/change_state_abilities.h"

#include "actors/actor.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>

namespace Veltra {

namespace internal {

namespace {

// False without a machine; `current` none without a current state.
bool CurrentStateOf(const Actor* actor, const StateMachines::State*& current) {
    const ActorStateMachine* machine = actor ? actor->StateMachine() : nullptr;
    if (!machine) return false;
    current = machine->CurrentState();
    return true;
}

// With normal "idle", overlapping "swim" and an actor now in "run", entering passes when not
// strict, because "run" is not "swim", and fails when strict, because "run" is not "idle".
bool CanChange(const Actor* actor, const std::string& to, const std::string& from, bool strict) {
    const StateMachines::State* current = nullptr;
    if (to.empty() || !CurrentStateOf(actor, current)) return false;
    // An actor without a current state has nothing to leave, so even a strict change passes.
    if (!current) return true;
    return strict ? current->ID() == from : current->ID() != to;
}

} // namespace

bool CanEnterOverlapping(const Actor* actor, const ChangeStateIds& ids) {
    return CanChange(actor, ids._overlappingStateID.Value(), ids._normalStateID.Value(), ids._strictStateChanges);
}

bool CanReturnToNormal(const Actor* actor, const ChangeStateIds& ids) {
    return CanChange(actor, ids._normalStateID.Value(), ids._overlappingStateID.Value(), ids._strictStateChanges);
}

bool EnterOverlapping(Actor* actor, const ChangeStateIds& ids) {
    if (!CanEnterOverlapping(actor, ids)) return false;
    // The test has already refused a null actor and one without a machine, so the pointer can be
    // used here.
    actor->ChangeState(ids._overlappingStateID.Value());
    return true;
}

bool ReturnToNormal(Actor* actor, const ChangeStateIds& ids) {
    if (!CanReturnToNormal(actor, ids)) return false;
    actor->ChangeState(ids._normalStateID.Value());
    return true;
}

} // namespace internal

namespace {

bool Contains(const std::vector<Engine::Weak<Base2DActor>>& actors, const Base2DActor* actor) {
    return std::find(actors.begin(), actors.end(), actor) != actors.end();
}

std::string NameOf(const Actor* actor) { return actor ? actor->GetGameObject()->GetName() : std::string("none"); }

} // namespace

// Overlap

Engine::Routine ChangeStateOverlap2DAbility::RunActionAbility(Engine::Weak<CharacterAbilityManager>, CharacterAbilityArgs) {
    // The same ability object can run again; entries left from an earlier run would make actors
    // look as if they had been handled already.
    _lastOverlappedActors.clear();
    _abilityHasEverProc = false;
    return Switch(this);
}

Engine::Routine ChangeStateOverlap2DAbility::Switch(Engine::Weak<ChangeStateOverlap2DAbility> self) {
    // The loop has no exit of its own while the ability lives, so the ability keeps running until
    // it is ended or its routines are stopped.
    while (self) {
        co_await Engine::WaitFixedStep();
        if (self) self->Step();
    }
}

void ChangeStateOverlap2DAbility::Step() {
    Base2DActor* owner = Owner();
    if (!owner) return;
    if (!OwnStateAllows(owner)) return;
    // A state change can run code that destroys this ability, so this is tested before going on
    // with its members.
    Engine::Weak<ChangeStateOverlap2DAbility> self = this;
    // State changes may move things, which changes the reused list: keep a copy.
    const std::vector<Engine::Weak<Base2DActor>> overlapped = GetOverlappedActors();
    // EnterOverlapping is true only for a real change, so with two different ids an owner that
    // stays in the overlapping state does not proc again on the next step.
    if (_target == ChangeStateAbilityTarget::Owner) {
        if (overlapped.empty()) {
            if (_reverseWhenNoLongerOverlapping) internal::ReturnToNormal(owner, _ids);
        } else if (internal::EnterOverlapping(owner, _ids)) {
            _abilityHasEverProc = true;
            if (self) Proc();
        }
        return;
    }
    // Only differences from the last step count: if actors 1 and 2 overlapped before and 2 and 3
    // do now, 3 enters, 1 returns to normal and 2 is left alone.
    bool proc = false;
    for (const Engine::Weak<Base2DActor>& actor : overlapped)
        if (actor && !Contains(_lastOverlappedActors, actor.Get()) && internal::EnterOverlapping(actor.Get(), _ids))
            proc = true;
    if (!self) return;
    if (_reverseWhenNoLongerOverlapping) {
        for (const Engine::Weak<Base2DActor>& actor : _lastOverlappedActors)
            if (actor && !Contains(overlapped, actor.Get()) && internal::ReturnToNormal(actor.Get(), _ids)) proc = false;
    }
    if (!self) return;
    // Stored only after both comparisons have used the old list. A newcomer whose change was
    // refused is stored too, so it is not tried again until it has left and come back.
    _lastOverlappedActors = overlapped;
    if (proc) {
        _abilityHasEverProc = true;
        Proc();
    }
}

void ChangeStateOverlap2DAbility::Proc() {
    Engine::Debug::Log("[ChangeStateOverlap2DAbility] Ability proc'd " + GetGameObject()->GetName());
    Base2DActor* owner = Owner();
    if (_tryPlayEffect && owner) PlayEffects(AbilityEffectTrigger::Proc, owner->GetGameObject(), owner, EffectQueryToPlay(), nullptr);
    // The handle is kept so that AbilityCanceled can give the audio source back.
    if (SoundSet* sounds = _sounds.Get()) _soundSource = SoundManager::PlaySound(sounds);
}

void ChangeStateOverlap2DAbility::AbilityCanceled() {
    if (_soundSource) SoundManager::ReturnAudioSource(_soundSource);
    _soundSource = {};
    Base2DActor* owner = Owner();
    const std::string normal = _ids._normalStateID.Value();
    // Without a proc in this run there is no change of its own to undo, so the actors keep their
    // states.
    if (_reverseWhenNoLongerOverlapping && _abilityHasEverProc && !normal.empty()) {
        const std::string prefix = "[ChangeStateOverlap2DAbility:Temporary] " + GetGameObject()->GetName() + " : " + NameOf(owner);
        if (_target == ChangeStateAbilityTarget::OverlappedActor) {
            // The loop goes over a copy, because returning an actor to normal may run code that
            // changes the member list.
            const std::vector<Engine::Weak<Base2DActor>> last = _lastOverlappedActors;
            for (const Engine::Weak<Base2DActor>& actor : last) {
                // Tested before the call as well, so that the log names only actors about to
                // change.
                if (!actor || !internal::CanReturnToNormal(actor.Get(), _ids)) continue;
                Engine::Debug::Log(prefix + " is canceling and about to tell overlapped actor (" + NameOf(actor.Get()) +
                                   " to end overlap and change back to " + normal);
                internal::ReturnToNormal(actor.Get(), _ids);
            }
        } else if (owner && internal::CanReturnToNormal(owner, _ids)) {
            Engine::Debug::Log(prefix + " is canceling and changing back to " + normal);
            internal::ReturnToNormal(owner, _ids);
        }
    }
    Overlap2DBaseAbility::AbilityCanceled();
}

// Layer

Engine::Routine ChangeStateLayer2DAbility::RunActionAbility(Engine::Weak<CharacterAbilityManager>, CharacterAbilityArgs) {
    return Switch(this);
}

Engine::Routine ChangeStateLayer2DAbility::Switch(Engine::Weak<ChangeStateLayer2DAbility> self) {
    // The first look comes before the first wait, so an owner already on the layer changes without
    // a frame's delay. A missing owner or machine only skips the frame.
    while (self) {
        if (Base2DActor* owner = self->Owner(); owner && owner->StateMachine()) {
            if (self->GetOverlappedLayer())
                internal::EnterOverlapping(owner, self->_ids);
            else
                internal::ReturnToNormal(owner, self->_ids);
        }
        co_await Engine::NextFrame();
    }
}

void ChangeStateLayer2DAbility::AbilityCanceled() {
    // No proc flag is kept here: when changes are not strict, an owner in any state other than
    // normal is sent to normal.
    if (Base2DActor* owner = Owner()) internal::ReturnToNormal(owner, _ids);
    Layer2DBaseAbility::AbilityCanceled();
}

// Consume

Engine::Routine ChangeStateConsumeAbility::RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                                            CharacterAbilityArgs args) {
    return ConsumeThenSwitch(this, parentManager, std::move(args));
}

Engine::Routine ChangeStateConsumeAbility::ConsumeThenSwitch(Engine::Weak<ChangeStateConsumeAbility> self,
                                                             Engine::Weak<CharacterAbilityManager> parentManager,
                                                             CharacterAbilityArgs args) {
    // The qualified name picks the base's steps; a plain virtual call would come back to this
    // class's override and start over.
    Engine::Routine consume = self->CharacterConsumeBaseAbility::RunActionAbility(parentManager, std::move(args));
    const Engine::RoutineHandle consuming = Engine::StartRoutine(self.Get(), std::move(consume));
    co_await consuming;
    // A consume that ended cleared the owner; only a refused cost leaves it, running.
    while (self && self->Owner() && self->Owner()->StateMachine()) {
        // The target is asked for again each frame, so losing it sends the owner back to normal
        // while the ability still runs.
        if (self->GetTargetActor())
            internal::EnterOverlapping(self->Owner(), self->_ids);
        else
            internal::ReturnToNormal(self->Owner(), self->_ids);
        co_await Engine::NextFrame();
    }
}

void ChangeStateConsumeAbility::AbilityCanceled() {
    if (Base2DActor* owner = Owner(); owner && owner->StateMachine()) internal::ReturnToNormal(owner, _ids);
    CharacterConsumeBaseAbility::AbilityCanceled();
}

} // namespace Veltra
