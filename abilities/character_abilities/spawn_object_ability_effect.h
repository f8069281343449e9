#pragma once

// Makes a copy of a template under _spawnParent at _positionOffset, by chance when
// applySpawnLikelihood is on: a draw from 0 to 99 below spawnLikelihoodPercentage spawns, so 0 %
// never does and 100 % always does. An owner whose kind names an effects template spawns that
// one instead, unless shouldIgnoreTemplateOverride is on.

#include "abilities/character_abilities/base_ability_effect.h"
#include "core/utilities/optional.h"
#include "engine/math/vector3.h"

#include <cstdint>

namespace Engine {
class ObjectTemplate;
class Transform;
} // namespace Engine

namespace Veltra {

class SoundSet;

class SpawnObjectAbilityEffect : public BaseAbilityEffect {
public:
    Engine::Weak<Engine::ObjectTemplate> _template;
    Engine::Weak<Engine::Transform> _spawnParent;
    // Local to _spawnParent.
    Engine::Vector3 _positionOffset{0, 0, 0};
    // Seconds until the copy is destroyed, when enabled.
    Optional<float> _despawnTime;
    // Moves the copy to the scene's root after placing it, keeping where it is.
    bool _deparentAfterSpawn = false;
    bool applySpawnLikelihood = false;
    std::int32_t spawnLikelihoodPercentage = 100;
    Engine::Weak<SoundSet> effectSFX;
    bool shouldIgnoreTemplateOverride = false;

    void Play(BaseActionAbility* ability, Actor* target, Actor* owner) override;
};

} // namespace Veltra
