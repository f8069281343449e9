/*
 * A state notification from the actor's own machine cancels the pending switch and starts a new
 * one for the on or off state. The coroutine waits out the delay, flips both object groups,
 * returns the previous sound and then plays the new one. The actor found at creation decides which
 * machines are heard; without one, no notification leads to a switch.
 */
#include "abilities/props/toggle_sm_script.h"

#include "actors/base_2d_actor.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "flow/loading/loading_ui.h"

using namespace Engine;

namespace Veltra {

namespace {

bool LoadingScreenUp() {
    return Loading::LoadingUI::Exists() && Loading::LoadingUI::Instance()->IsVisible();
}

void SetActive(const std::vector<Weak<GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

} // namespace

void ToggleSM_Script::OnCreate() {
    if (auto* owner = GetGameObject()->GetComponent<Base2DActor>()) actor = owner;
    currentCoroutine = {};
    initialized = false;
    inBetweenStates = false;
}

void ToggleSM_Script::OnActorStateChanged(Object* source) {
    // Runs ahead of the actor filter, so a notification from another actor's machine can also end
    // the silent phase.
    if (!initialized && !LoadingScreenUp()) initialized = true;
    auto* machine = dynamic_cast<ActorStateMachine*>(source);
    if (!machine || !actor || machine->Actor() != actor.Get()) return;
    // Stopped before the new state is looked at, so entering a state that is neither on nor off
    // also cancels the pending switch.
    StopRoutine(currentCoroutine);
    currentCoroutine = {};
    inBetweenStates = false;
    const StateMachines::State* current = machine->CurrentState();
    if (!current) return;
    if (current->ID() == OnStateId) currentCoroutine = StartRoutine(this, Switch(this, true));
    else if (current->ID() == OffStateId) currentCoroutine = StartRoutine(this, Switch(this, false));
}

Routine ToggleSM_Script::Switch(Weak<ToggleSM_Script> self, bool on) {
    self->inBetweenStates = true;
    co_await WaitSeconds(on ? self->DelayBeforeOn : self->DelayBeforeOff);
    if (!self) co_return;
    SetActive(self->OnObjects, on);
    SetActive(self->OffObjects, !on);
    // Stale once that sound went back to the pool: the service then ignores it, and never
    // stops a source handed to someone else since.
    SoundManager::ReturnAudioSource(self->currAudioSource);
    self->currAudioSource = {};
    SoundSet* sound = on ? self->OnSoundSet.Get() : self->OffSoundSet.Get();
    // Read after the delay: a switch begun silently still plays its sound if another machine's
    // notification set the flag meanwhile.
    if (sound && self->initialized) {
        self->currAudioSource =
            self->isSpatialSoundSet
                ? SoundManager::PlaySpatialSound(sound, self->GetTransform()->Position().x, self->maxVolumeRange,
                                                 self->rolloffRange)
                : SoundManager::PlaySound(sound);
    }
    self->inBetweenStates = false;
}

} // namespace Veltra
