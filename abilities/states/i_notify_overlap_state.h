#pragma once

#include "abilities/character_abilities/base_action_ability.h"

#include <functional>
#include <vector>

namespace Veltra {

class Actor;
class Base2DActor;
struct CharacterAbilityArgs;

// The effect callback an ability hands to the actor states it notifies: BaseActionAbility's
// PlayEffects bound to that ability.
using PlayEffectsDelegate = std::function<float(AbilityEffectTrigger trigger, Engine::GameObject* go, Actor* target,
                                                const Tags::TagQuery* tagQuery, Actor* owner)>;

// How an overlap ability tells actor states what it touches: the owner's current state hears
// NotifyOverlap with what overlaps the owner, each overlapped actor's state NotifyOverlappedBy.
// The states react, pay the ability's costs and play its effects through `playEffects`.
class INotifyOverlapState {
public:
    virtual ~INotifyOverlapState() = default;
    virtual void NotifyOverlap(BaseActionAbility* ability, const std::vector<Engine::Weak<Base2DActor>>& overlappedActors,
                               const CharacterAbilityArgs& args, const PlayEffectsDelegate& playEffects) = 0;
    virtual void NotifyOverlappedBy(BaseActionAbility* ability, Actor* overlappingActor,
                                    const PlayEffectsDelegate& playEffects) = 0;
};

} // namespace Veltra
