/*
 * Wraps an ability's own steps in a common start and end. Run finds the owner on the manager's
 * object, plays the Begin effects, joins the collection, waits for the longest waiting effect and
 * then runs RunActionAbility as a nested routine. Ending and cancelling both leave the collection
 * and forget the owner, but only ending plays effects. The owner is therefore set only between the
 * start of a run and its end or cancellation, and code that resumes after a wait has to test for
 * it.
 */
#include "abilities/character_abilities/base_action_ability.h"

#include "abilities/character_abilities/action_ability_collection.h"
#include "abilities/character_abilities/action_ability_cost.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "actors/base_2d_actor.h"
#include "core/tags/tag_container.h"
#include "core/tags/tag_query.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>

namespace Veltra {

bool BaseActionAbility::CanActivateAbility(CharacterAbilityManager* parentManager) {
    Base2DActor* actor = parentManager ? _actorCache.GetComponent(parentManager->GetGameObject()) : nullptr;
    // Without a manager or an actor on its object there is nobody to ask, so the answer is yes;
    // Run looks for the owner again and ends the ability when it is missing.
    return actor ? CanActivateAbility(actor) : true;
}

// Takes the costs without testing them, so CanPayCost has to come first; empty slots are skipped
// in both.
void BaseActionAbility::CommitAbility(Actor* userOfAbility, Actor* targetOfAbility) {
    for (const Engine::Weak<ActionAbilityCost>& cost : _actionCosts)
        if (cost) cost->ApplyCost(this, userOfAbility, targetOfAbility);
}

bool BaseActionAbility::CanPayCost(Actor* userOfAbility, Actor* targetOfAbility) {
    for (const Engine::Weak<ActionAbilityCost>& cost : _actionCosts)
        if (cost && !cost->CanPayCost(this, userOfAbility, targetOfAbility)) return false;
    return true;
}

void BaseActionAbility::EndAbility() {
    CharacterAbility::EndAbility();
    // The effects need the owner, so it is forgotten last; a second EndAbility then finds none and
    // plays no End effects.
    if (Base2DActor* owner = _owner.Get())
        PlayEffects(AbilityEffectTrigger::End, owner->GetGameObject(), owner, _effectQueryToPlay.Get(), nullptr);
    LeaveCollection();
    _owner = nullptr;
}

void BaseActionAbility::AbilityCanceled() {
    LeaveCollection();
    _owner = nullptr;
}

void BaseActionAbility::OnDisable() { LeaveCollection(); }

void BaseActionAbility::LeaveCollection() {
    if (ActionAbilityCollection* running = _runningAbilities.Get()) running->Remove(this);
}

CharacterAbilityRunResult BaseActionAbility::RunAlternateAbility(CharacterAbilityManager* parentManager,
                                                                 std::string_view id, const CharacterAbilityArgs& args) {
    // Ended first, so that the alternate starts when this ability no longer counts as running; it
    // ends even when there is no manager to start another.
    EndAbility();
    if (!parentManager) return {};
    return parentManager->TryActivateAbility(id, args);
}

CharacterAbilityRunResult BaseActionAbility::RunAlternateAbility(CharacterAbilityManager* parentManager,
                                                                 const CharacterAbilityDefinition* definition,
                                                                 const CharacterAbilityArgs& args) {
    const CharacterAbility* authored =
        definition ? CharacterAbility::OfTemplate(definition->abilityTemplate.Get()) : nullptr;
    if (!authored) {
        EndAbility();
        return {};
    }
    return RunAlternateAbility(parentManager, authored->ID(), args);
}

void BaseActionAbility::ManuallyCancel() {
    if (_canManuallyCancel) OnManuallyCancelled();
}

float BaseActionAbility::PlayEffects(AbilityEffectTrigger trigger, Engine::GameObject* go, Actor* target,
                                     const Tags::TagQuery* tagQuery, Actor* owner) {
    if (!go) return 0;
    std::vector<BaseAbilityEffect*> effects;
    go->GetComponents(effects);
    // The waits overlap, so the longest counts and not the sum: waits of 0.5 and 1.2 seconds give
    // 1.2, and a FireAndForget effect adds nothing.
    float longest = 0;
    for (BaseAbilityEffect* effect : effects) {
        if (effect->Trigger() != trigger) continue;
        if (tagQuery && !tagQuery->Match(effect->GetTagContainer())) continue;
        effect->Play(this, target, owner);
        if (effect->WaitType() == AbilityEffectWaitType::WaitToFinish) longest = std::max(longest, effect->WaitDuration());
    }
    return longest;
}

Engine::Routine BaseActionAbility::RunAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                              CharacterAbilityArgs args) {
    return Run(this, parentManager, std::move(args));
}

Engine::Routine BaseActionAbility::RunActionAbility(Engine::Weak<CharacterAbilityManager>, CharacterAbilityArgs) {
    co_return;
}

Engine::Routine BaseActionAbility::Run(Engine::Weak<BaseActionAbility> self,
                                       Engine::Weak<CharacterAbilityManager> parentManager, CharacterAbilityArgs args) {
    CharacterAbilityManager* manager = parentManager.Get();
    self->_owner = manager ? self->_actorCache.GetComponent(manager->GetGameObject()) : nullptr;
    if (!self->_owner) {
        Engine::Debug::LogWarning("Owner was null, can't run ability");
        self->EndAbility();
        co_return;
    }
    Base2DActor* owner = self->_owner.Get();
    const float wait = self->PlayEffects(AbilityEffectTrigger::Begin, owner->GetGameObject(), owner, nullptr, nullptr);
    if (ActionAbilityCollection* running = self->_runningAbilities.Get()) running->Add(self.Get());
    if (wait > 0) co_await Engine::WaitSeconds(wait);
    // The ability may have been destroyed during the wait.
    if (!self) co_return;
    // The steps run as a routine of the ability itself, so stopping all its routines reaches them
    // too.
    const Engine::RoutineHandle steps = Engine::StartRoutine(self.Get(), self->RunActionAbility(parentManager, args));
    co_await steps;
    // Steps that called EndAbility have already cleared the mark; without this test the ability
    // would be ended twice.
    if (self && self->IsRunning()) self->EndAbility();
}

} // namespace Veltra
