#pragma once

#include "abilities/states/i_notify_overlap_state.h"
#include "actors/states/actor_state.h"
#include "engine/assets/game_event.h"
#include "engine/assets/value_reference.h"

namespace Veltra {

namespace Tags {
class TagQuery;
}

// A state that reacts when the right kind of actor overlaps its actor, or its actor overlaps
// the right kind: it changes state, raises its event and graph event and plays the ability's
// Proc effects. Overlapped by something, it also commits the ability's costs; an actor that
// cannot pay is passed over.
class BaseOverlapState : public Engine::AssetType<BaseOverlapState, ActorState>, public INotifyOverlapState {
public:
    // Set in the editor; empty state ids and event names mean none.
    Engine::Weak<Tags::TagQuery> _overlappedActorQuery;
    Engine::StringReference _overlappedActorStateID;
    Engine::Weak<Tags::TagQuery> _overlappedByActorQuery;
    Engine::StringReference _overlappedByActorStateID;
    // Raised with the other actor, this state as the source.
    Engine::Weak<Engine::ObjectGameEvent> _overlapActorEvent;
    Engine::Weak<Engine::ObjectGameEvent> _overlappedByActorEvent;
    Engine::StringReference _overlapActorEventName;
    Engine::StringReference _overlappedByActorEventName;
    // Leaves out what its own actor carries.
    bool _ignoreChildren = false;

    // Reacts to the first actor of the set that passes and can pay; one per call.
    void NotifyOverlap(BaseActionAbility* ability, const std::vector<Engine::Weak<Base2DActor>>& overlappedActors,
                       const CharacterAbilityArgs& args, const PlayEffectsDelegate& playEffects) override;
    void NotifyOverlappedBy(BaseActionAbility* ability, Veltra::Actor* overlappingActor,
                            const PlayEffectsDelegate& playEffects) override;
    virtual bool CheckOverlappedActor(Veltra::Actor* actor);
    virtual bool CheckOverlappedByActor(Veltra::Actor* actor);

private:
    void React(const std::string& stateID, Engine::ObjectGameEvent* event, const std::string& eventName,
               Veltra::Actor* other, const PlayEffectsDelegate& playEffects);
};

} // namespace Veltra
