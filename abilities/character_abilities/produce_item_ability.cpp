/*
 * Runs a frame loop that turns overlapped animals into product makers. When the game mode counts,
 * each frame checks the overlapped actors in turn: tag filter, cost, cooldown, then a product is
 * placed, the time stamped, the effects played and the cost committed. The stamps outlast a single
 * run, so starting the ability again does not shorten an animal's wait.
 */
#include "abilities/character_abilities/produce_item_ability.h"

#include "abilities/character_abilities/harvest_ability.h"
#include "actors/animals/draggable_2d_animal.h"
#include "actors/drag/hoistel.h"
#include "core/tags/tag_query.h"
#include "engine/assets/object_template.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "flow/areas/area.h"
#include "flow/areas/area_collection.h"
#include "flow/game_modes/base_game_mode.h"

namespace Veltra {

Engine::Routine ProduceItemAbility::RunActionAbility(Engine::Weak<CharacterAbilityManager>, CharacterAbilityArgs) {
    return Produce(this);
}

Engine::Routine ProduceItemAbility::Produce(Engine::Weak<ProduceItemAbility> self) {
    if (HarvestAbility::GameModeCounts()) {
        // The area is chosen once per run and held weakly. If it goes away, later products are
        // made without a parent and are not registered.
        AreaCollection* areas = self->_areas.Get();
        Engine::Weak<Area> area = areas ? areas->FirstActiveAndEnabled() : nullptr;
        while (self) {
            self->ProduceFromOverlapped(area.Get());
            co_await Engine::NextFrame();
        }
        co_return;
    }
    // Nothing more to do, yet it runs until it is cancelled.
    while (self) co_await Engine::NextFrame();
}

void ProduceItemAbility::ProduceFromOverlapped(Area* area) {
    const Tags::TagQuery* filter = actorTagFilter.Get();
    if (!filter) return;
    Base2DActor* owner = Owner();
    for (const Engine::Weak<Base2DActor>& weak : GetOverlappedActors()) {
        Base2DActor* actor = weak.Get();
        if (!actor || actor->IsDestroyed() || !filter->Match(actor->GetTagContainer())) continue;
        // Cost is tested before cooldown, so an animal that cannot pay shows its need even while
        // it is still cooling down.
        if (!CanPayCost(owner, actor)) {
            if (auto* animal = dynamic_cast<Draggable2DAnimal*>(actor)) animal->ExpressNeedNotification();
            continue;
        }
        const double now = Engine::Time::RealtimeSinceStartup();
        const auto last = _lastProducedAnimalTime.find(actor->GetGameObject()->GetInstanceID());
        // With a cooldown of 10 and a last product at 100, a check at 105 skips the animal and one
        // at 110 passes. An animal with no entry passes at once.
        if (last != _lastProducedAnimalTime.end() && now - last->second < _cooldownSecondsPerAnimal) continue;
        ProduceBeside(actor, area);
        _lastProducedAnimalTime[actor->GetGameObject()->GetInstanceID()] = now;
        PlayEffects(AbilityEffectTrigger::Proc, actor->GetGameObject(), actor, EffectQueryToPlay(), nullptr);
        CommitAbility(owner, actor);
    }
}

void ProduceItemAbility::ProduceBeside(Base2DActor* animal, Area* area) {
    Engine::ObjectTemplate* productTemplate = _producedItemTemplate.Get();
    if (!productTemplate) return;
    // The offset is at most the maximum distance long and shifts only x and y; z stays the
    // animal's.
    const Engine::Vector2 offset = Engine::Random::InsideUnitCircle() * _maximumSpawnedDistanceFromActor;
    const Engine::Vector3 animalAt = animal->GetTransform()->Position();
    const Engine::Vector3 at{animalAt.x + offset.x, animalAt.y + offset.y, animalAt.z};
    Engine::GameObject* made =
        Engine::Instantiate(productTemplate, at, Engine::Quaternion::Identity(), area ? area->GetTransform() : nullptr);
    auto* product = made ? made->GetComponent<Base2DActor>() : nullptr;
    if (!product) {
        if (made) Engine::Object::Destroy(made);
        return;
    }
    // One of the area's actors from now on, so that the area saves it.
    if (area && area->FindActor(product->ID(), true) != product) area->AddActor(product);
    if (Base2DActor::Hoistel* draggable = product->Draggable()) {
        draggable->SetDesiredPosition({at.x, at.y});
        draggable->TryResetTransform(Engine::Input::MousePosition());
    }
}

} // namespace Veltra
