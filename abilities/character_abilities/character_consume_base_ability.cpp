/*
 * Runs a one-shot consume: finds what overlaps the owner, picks the first acceptable actor, checks
 * the cost, plays the effects and commits. GetTargetActor draws on GetOverlappedColliders, which
 * queries anew at each call, while the owner's own collider and rigidbody are cached in weak
 * members. Consume ties these steps together and ends the ability.
 */
#include "abilities/character_abilities/character_consume_base_ability.h"

#include "actors/base_2d_actor.h"
#include "actors/characters/draggable_2d_character.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace Veltra {

Engine::Rigidbody2D* CharacterConsumeBaseAbility::GetOverlapRigidbody() {
    // Looked up again whenever the cached reference is empty, so a body that was missing or has
    // been destroyed can still be found later.
    if (!_overlapRigidbody && Owner()) _overlapRigidbody = Owner()->GetComponent<Engine::Rigidbody2D>();
    return _overlapRigidbody.Get();
}

Engine::Collider2D* CharacterConsumeBaseAbility::GetOverlapCollider() {
    if (!_overlapCollider) _overlapCollider = internal::FindOwnCollider(Owner(), colliderName, true, true);
    return _overlapCollider.Get();
}

std::vector<Engine::Collider2D*> CharacterConsumeBaseAbility::GetOverlappedColliders() {
    Engine::ContactFilter2D filter;
    filter.useTriggers = overlapTriggers;
    filter.SetLayerMask(overlapLayers);
    internal::OverlapOwner(Owner(), overlapType, colliderName, true, true, filter, _overlapCollider, _overlapRigidbody,
                           _overlappedColliders);
    // Returned by value, so a caller's walk is unaffected when a later query refills the member
    // list.
    return _overlappedColliders;
}

Actor* CharacterConsumeBaseAbility::GetTargetActor() {
    for (Engine::Collider2D* collider : GetOverlappedColliders()) {
        Actor* actor = collider ? collider->GetComponent<Actor>() : nullptr;
        if (!actor) continue;
        // Without a query any actor is accepted. The first match in overlap order wins, with no
        // comparison by distance.
        if (const Tags::TagQuery* query = _tagQueryToPlayEffect.Get(); query && !query->Match(actor->GetTagContainer()))
            continue;
        return actor;
    }
    return nullptr;
}

Engine::Routine CharacterConsumeBaseAbility::RunActionAbility(Engine::Weak<CharacterAbilityManager>,
                                                              CharacterAbilityArgs) {
    return Consume(this);
}

Engine::Routine CharacterConsumeBaseAbility::Consume(Engine::Weak<CharacterConsumeBaseAbility> self) {
    Base2DActor* owner = self->Owner();
    if (!owner) co_return;
    // Finding no target is not a failure: the block is skipped and the ability ends without a
    // commit.
    if (Actor* target = self->GetTargetActor()) {
        // Refused: the run ends here all the same (the common run ends it).
        if (!self->CanPayCost(target, nullptr)) co_return;
        self->PlayEffects(AbilityEffectTrigger::Proc, target->GetGameObject(), target, self->EffectQueryToPlay(), owner);
        if (auto* character = dynamic_cast<Draggable2DCharacter*>(target)) character->EatTriggered();
        self->CommitAbility(owner, target);
    }
    // The effects, the eating or the commit may have destroyed this ability, so the weak reference
    // is tested again before it is used.
    if (self) self->EndAbility();
}

} // namespace Veltra
