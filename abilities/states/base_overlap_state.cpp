/*
 * Lets an actor in this state react to an overlap from either side: as the one that overlaps
 * others, or as the one overlapped. Both paths filter the other actor by a tag query, ask the
 * ability whether the cost can be paid, and then hand their own state id, event and event name to
 * React. Any of these steps may destroy an actor, so weak references are held across them.
 */
#include "abilities/states/base_overlap_state.h"

#include "actors/actor.h"
#include "actors/base_2d_actor.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scripting/custom_event.h"

namespace Veltra {

namespace {

// A missing query matches nothing, so a side left unset in the editor never reacts.
bool Matches(const Tags::TagQuery* query, Actor* actor) {
    return query && actor && query->Match(actor->GetTagContainer());
}

} // namespace

bool BaseOverlapState::CheckOverlappedActor(Veltra::Actor* actor) { return Matches(_overlappedActorQuery.Get(), actor); }

bool BaseOverlapState::CheckOverlappedByActor(Veltra::Actor* actor) {
    return Matches(_overlappedByActorQuery.Get(), actor);
}

void BaseOverlapState::NotifyOverlap(BaseActionAbility* ability,
                                     const std::vector<Engine::Weak<Base2DActor>>& overlappedActors,
                                     const CharacterAbilityArgs& /*args*/, const PlayEffectsDelegate& playEffects) {
    Veltra::Actor* own = Actor();
    if (!ability || !own) return;
    // Reacting may change the set (a state change moves things): walk a copy.
    const std::vector<Engine::Weak<Base2DActor>> overlapped = overlappedActors;
    for (const Engine::Weak<Base2DActor>& entry : overlapped) {
        Base2DActor* other = entry.Get();
        if (!other) continue;
        // Skips the actor itself and whatever hangs below it in the hierarchy, such as something
        // it carries.
        if (_ignoreChildren && (other == own || other->GetTransform()->IsChildOf(own->GetTransform()))) continue;
        if (!CheckOverlappedActor(other)) continue;
        if (!ability->CanPayCost(own, other)) {
            Engine::Debug::Log("Can't pay cost, not activating overlap ability");
            // An actor that cannot be paid for does not end the search; the next one may still
            // qualify.
            continue;
        }
        React(_overlappedActorStateID.Value(), _overlapActorEvent.Get(), _overlapActorEventName.Value(), other,
              playEffects);
        // One reaction per call: the first actor in list order that passes every check wins, and
        // the rest are left alone.
        return;
    }
}

void BaseOverlapState::NotifyOverlappedBy(BaseActionAbility* ability, Veltra::Actor* overlappingActor,
                                          const PlayEffectsDelegate& playEffects) {
    Veltra::Actor* own = Actor();
    if (!ability || !own || !CheckOverlappedByActor(overlappingActor)) return;
    if (!ability->CanPayCost(own, overlappingActor)) {
        Engine::Debug::Log("Can't pay cost, not activating overlap ability");
        return;
    }
    // Taken before React, which may destroy either actor; the ability is committed only if both
    // are still there afterwards.
    Engine::Weak<Veltra::Actor> self = own, other = overlappingActor;
    React(_overlappedByActorStateID.Value(), _overlappedByActorEvent.Get(), _overlappedByActorEventName.Value(),
          overlappingActor, playEffects);
    if (self && other) ability->CommitAbility(self.Get(), other.Get());
}

// Runs in a fixed order: state change, event, named event, effects. An empty state id or name, a
// null event or an unset delegate skips just its own step.
void BaseOverlapState::React(const std::string& stateID, Engine::ObjectGameEvent* event, const std::string& eventName,
                             Veltra::Actor* other, const PlayEffectsDelegate& playEffects) {
    Veltra::Actor* own = Actor();
    Engine::Weak<Veltra::Actor> self = own, target = other;
    if (!stateID.empty()) own->ChangeState(stateID);
    if (event) event->Raise(other, this);
    // The state change or the event may have destroyed this actor, and then the remaining steps
    // are dropped. If only the other one is gone, they still run with a null target.
    if (self && !eventName.empty()) Engine::CustomEvent::Trigger(self->GetGameObject(), eventName, target.Get());
    if (self && playEffects) playEffects(AbilityEffectTrigger::Proc, self->GetGameObject(), target.Get(), nullptr, nullptr);
}

} // namespace Veltra
