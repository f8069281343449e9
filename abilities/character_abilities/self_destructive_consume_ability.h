#pragma once

// Consume kinds that use their owner up: dropped onto a target that qualifies, the owner pays
// the costs and is destroyed at the end of that frame. EatingAbility takes a character whose
// mouth is under the owner and whose food filter accepts it, or an animal whose mouth is under
// it (animals eat anything); RecycleAbility takes a Recycler whose filter accepts the owner.
// Dropped where nothing qualifies, the run just ends and the owner stays.

#include "abilities/character_abilities/character_consume_base_ability.h"
#include "actors/animals/draggable_2d_animal.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/presentation/recycler.h"
#include "core/caches/qfn_component_cache.h"
#include "engine/assets/game_event.h"

class SelfDestructiveConsumeAbility : public Veltra::CharacterConsumeBaseAbility {
public:
    // The costs, then the owner's object is destroyed.
    void CommitAbility(Veltra::Actor* userOfAbility, Veltra::Actor* targetOfAbility) override;
};

class EatingAbility : public SelfDestructiveConsumeAbility {
public:
    // Set in the editor: raised with the eater as source and the food as value.
    Engine::Weak<Engine::ObjectGameEvent> ThingEatenEvent;

    Veltra::Actor* GetTargetActor() override;
    // The eaten event, a character lets go of the food, then the self-destructive commit.
    void CommitAbility(Veltra::Actor* userOfAbility, Veltra::Actor* targetOfAbility) override;

private:
    QFNComponentCache<Veltra::Draggable2DCharacter> _characterCache;
    QFNComponentCache<Veltra::Draggable2DAnimal> _animalCache;
};

class RecycleAbility : public SelfDestructiveConsumeAbility {
public:
    Veltra::Actor* GetTargetActor() override;

private:
    QFNComponentCache<Veltra::Recycler> _recyclerCache;
    QFNComponentCache<Veltra::Actor> _recyclerActorCache;
};
