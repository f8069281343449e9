#pragma once

// The play world's abilities: they know their owner (the Base2DActor of the manager's object),
// play the owner's ability effects at fixed moments, test and apply costs, and list themselves
// in an optional collection while they run. A kind overrides RunActionAbility, which runs after
// the common start:
//
//     Routine RunActionAbility(Weak<CharacterAbilityManager>, CharacterAbilityArgs) override;
//
// A run whose steps stop without ending (no owner, a refused cost) is ended then, so that
// nothing waiting on the ability waits for good.

#include "abilities/character_abilities/base_ability_effect.h"
#include "abilities/character_abilities/character_ability.h"
#include "actors/base_2d_actor.h"
#include "core/caches/qfn_component_cache.h"

#include <vector>

namespace Veltra {

class ActionAbilityCollection;
class ActionAbilityCost;
class CharacterAbilityDefinition;
namespace Tags {
class TagQuery;
}

class BaseActionAbility : public CharacterAbility {
public:
    // Set in the editor.
    Engine::Weak<ActionAbilityCollection> _runningAbilities;
    bool _canManuallyCancel = false;
    std::vector<Engine::Weak<ActionAbilityCost>> _actionCosts;
    Engine::Weak<Tags::TagQuery> _effectQueryToPlay;
    bool _tryPlayEffect = true;

    Base2DActor* Owner() const { return _owner.Get(); }
    bool CanManuallyCancel() const { return _canManuallyCancel; }
    Tags::TagQuery* EffectQueryToPlay() const { return _effectQueryToPlay.Get(); }

    bool CanActivateAbility(CharacterAbilityManager* parentManager) override;
    // Applies every cost in order.
    void CommitAbility(Actor* userOfAbility, Actor* targetOfAbility) override;
    // Plays the End effects, leaves the collection and forgets the owner.
    void EndAbility() override;
    // Leaves the collection and forgets the owner, without End effects; kinds undo their own
    // changes and call this last.
    void AbilityCanceled() override;

    CharacterAbilityRunResult RunAlternateAbility(CharacterAbilityManager* parentManager, std::string_view id,
                                                  const CharacterAbilityArgs& args);
    CharacterAbilityRunResult RunAlternateAbility(CharacterAbilityManager* parentManager,
                                                  const CharacterAbilityDefinition* definition,
                                                  const CharacterAbilityArgs& args);
    virtual void OnManuallyCancelled() {}
    void ManuallyCancel();
    virtual bool CanActivateAbility(Base2DActor* /*actor*/) { return true; }
    // Every cost can be paid, tested in order; true without costs.
    virtual bool CanPayCost(Actor* userOfAbility, Actor* targetOfAbility);
    // Plays the effects on `go` (that object only, in component order) with `trigger` and, when
    // `tagQuery` is given, tags it matches; the longest wait of those that wait, in seconds.
    virtual float PlayEffects(AbilityEffectTrigger trigger, Engine::GameObject* go, Actor* target,
                              const Tags::TagQuery* tagQuery, Actor* owner);

protected:
    // The common start (owner, Begin effects, collection), then RunActionAbility; ends the
    // ability when its steps stop while it still counts as running.
    Engine::Routine RunAbility(Engine::Weak<CharacterAbilityManager> parentManager, CharacterAbilityArgs args) final;
    // The kind's own steps; the base has none.
    virtual Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                             CharacterAbilityArgs args);
    void OnDisable() override;

    QFNComponentCache<Base2DActor> _actorCache;

private:
    static Engine::Routine Run(Engine::Weak<BaseActionAbility> self, Engine::Weak<CharacterAbilityManager> parentManager,
                               CharacterAbilityArgs args);
    void LeaveCollection();

    Engine::Weak<Base2DActor> _owner;
};

} // namespace Veltra
