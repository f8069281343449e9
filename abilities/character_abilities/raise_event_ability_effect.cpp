/*
 * Forwards an effect's play to a game event; without an event nothing happens, and without a
 * target the event still goes out, with null for both arguments.
 */
#include "abilities/character_abilities/raise_event_ability_effect.h"

#include "actors/actor.h"

void RaiseEventAbilityEffect::Play(Veltra::BaseActionAbility* /*ability*/, Veltra::Actor* target, Veltra::Actor* /*owner*/) {
    Engine::ObjectGameEvent* raised = _eventToRaise.Get();
    if (!raised) return;
    Engine::Object* value = target ? target->GetGameObject() : nullptr;
    raised->Raise(value, target);
}
