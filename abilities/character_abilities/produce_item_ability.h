#pragma once

// An animal under its owner makes a product: while the ability runs, each animal it overlaps
// whose tags `actorTagFilter` names and that can pay the costs has an item made beside it, which
// falls to what is below; then the animal waits `_cooldownSecondsPerAnimal` seconds of real time
// (pausing does not stop it) before it makes another. One that cannot pay shows its need.
// It loops once per frame until it is cancelled.

#include "abilities/character_abilities/overlap_2d_base_ability.h"

#include <cstdint>
#include <unordered_map>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {

class ProduceItemAbility : public Overlap2DBaseAbility {
public:
    // Set in the editor: a template whose root carries a Base2DActor.
    Engine::Weak<Engine::ObjectTemplate> _producedItemTemplate;
    // World units from the animal's origin.
    float _maximumSpawnedDistanceFromActor = 0.5f;
    float _cooldownSecondsPerAnimal = 10;

protected:
    Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                     CharacterAbilityArgs args) override;

private:
    static Engine::Routine Produce(Engine::Weak<ProduceItemAbility> self);
    void ProduceFromOverlapped(Area* area);
    void ProduceBeside(Base2DActor* animal, Area* area);

    // Real seconds since start-up of each animal's last product, by instance id; kept between
    // activations.
    std::unordered_map<std::int64_t, double> _lastProducedAnimalTime;
};

} // namespace Veltra
