#pragma once

#include "abilities/character_abilities/overlap_2d_base_ability.h"

namespace Veltra {

// Consumed once by what its owner was dropped onto: takes one target among the overlapping
// colliders, tests the target's costs, plays Proc effects on it (a character eats), commits
// and ends. A refused cost ends the run as well.
class CharacterConsumeBaseAbility : public BaseActionAbility {
public:
    int overlapLayers = 0;
    bool overlapTriggers = false;
    Overlap2DType overlapType = Overlap2DType::Rigidbody;
    std::string colliderName;
    // Filters the target actor.
    Engine::Weak<Tags::TagQuery> _tagQueryToPlayEffect;

    Tags::TagQuery* TagQueryToPlayEffect() const { return _tagQueryToPlayEffect.Get(); }
    // A new list of the colliders found now.
    virtual std::vector<Engine::Collider2D*> GetOverlappedColliders();
    virtual Actor* GetTargetActor();
    virtual Engine::Rigidbody2D* GetOverlapRigidbody();
    virtual Engine::Collider2D* GetOverlapCollider();

protected:
    Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                     CharacterAbilityArgs args) override;

    Engine::Weak<Engine::Collider2D> _overlapCollider;
    Engine::Weak<Engine::Rigidbody2D> _overlapRigidbody;
    std::vector<Engine::Collider2D*> _overlappedColliders;

private:
    static Engine::Routine Consume(Engine::Weak<CharacterConsumeBaseAbility> self);
};

} // namespace Veltra
