/*
 * Finds a target among the colliders the owner overlaps, then spends the owner on it. Each kind
 * looks up components on the object of the collider's attached rigidbody, so colliders without a
 * body are skipped, and the first match in overlap order wins. Commits run from the specific to
 * the general: eating does its own work, then the shared commit pays and destroys the owner.
 */
#include "abilities/character_abilities/self_destructive_consume_ability.h"

#include "actors/animals/draggable_2d_animal.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/presentation/recycler.h"
#include "core/tags/tag_query.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

using namespace Veltra;

void SelfDestructiveConsumeAbility::CommitAbility(Actor* userOfAbility, Actor* targetOfAbility) {
    BaseActionAbility::CommitAbility(userOfAbility, targetOfAbility);
    // Destruction comes last because the cost step is still handed the owner.
    if (userOfAbility) Engine::Object::Destroy(userOfAbility->GetGameObject());
}

// Eating

Actor* EatingAbility::GetTargetActor() {
    Base2DActor* owner = Owner();
    if (!owner) return nullptr;
    const Engine::Vector3 at = owner->GetTransform()->Position();
    // Touching the eater's body is not enough: the owner's position itself must be over the
    // consume collider. A character without a food filter accepts nothing. An object with a
    // character component is not tried as an animal, even when the character refuses.
    for (Engine::Collider2D* collider : GetOverlappedColliders()) {
        Engine::Rigidbody2D* body = collider ? collider->AttachedRigidbody() : nullptr;
        if (!body) continue;
        Engine::GameObject* object = body->GetGameObject();
        if (Draggable2DCharacter* character = _characterCache.GetComponent(object)) {
            const Tags::TagQuery* food = character->FoodObjectFilterQuery();
            if (character->IsOverConsumeCollider(at) && food && food->Match(owner->GetTagContainer())) return character;
        } else if (Draggable2DAnimal* animal = _animalCache.GetComponent(object); animal && animal->IsOverConsumeCollider(at)) {
            return animal;
        }
    }
    return nullptr;
}

void EatingAbility::CommitAbility(Actor* userOfAbility, Actor* targetOfAbility) {
    // Raised before the food is destroyed, so listeners receive an object that still exists.
    if (Engine::ObjectGameEvent* eaten = ThingEatenEvent.Get()) eaten->Raise(userOfAbility, targetOfAbility);
    auto* character = dynamic_cast<Draggable2DCharacter*>(targetOfAbility);
    // Only characters let go of the food; for an animal the cast gives null and this step is
    // skipped.
    if (auto* food = dynamic_cast<Base2DActor*>(userOfAbility); character && food) character->Drop(food);
    SelfDestructiveConsumeAbility::CommitAbility(userOfAbility, targetOfAbility);
}

// Recycling

Actor* RecycleAbility::GetTargetActor() {
    Base2DActor* owner = Owner();
    if (!owner) return nullptr;
    for (Engine::Collider2D* collider : GetOverlappedColliders()) {
        Engine::Rigidbody2D* body = collider ? collider->AttachedRigidbody() : nullptr;
        if (!body) continue;
        const Recycler* recycler = _recyclerCache.GetComponent(body->GetGameObject());
        const Tags::TagQuery* filter = recycler ? recycler->FilterQuery() : nullptr;
        // A recycler without a filter takes nothing, and the search moves on to the next collider.
        if (!filter || !filter->Match(owner->GetTagContainer())) continue;
        if (Actor* target = _recyclerActorCache.GetComponent(recycler->GetGameObject())) return target;
    }
    return nullptr;
}
