/*
 * Decides by chance whether to spawn, picks the template, then places the copy and sets its
 * lifetime, parent and sound. A failed draw or a missing template ends the play before any sound.
 */
#include "abilities/character_abilities/spawn_object_ability_effect.h"

#include "actors/actor.h"
#include "actors/actor_template.h"
#include "engine/assets/object_template.h"
#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "flow/sound/sound_manager.h"
#include "flow/sound/sound_set.h"

namespace Veltra {

void SpawnObjectAbilityEffect::Play(BaseActionAbility* /*ability*/, Actor* /*target*/, Actor* owner) {
    // At 25 percent, draws 0 to 24 spawn and 25 to 99 do not.
    if (applySpawnLikelihood && Engine::Random::Range(0, 100) >= spawnLikelihoodPercentage) return;
    const Engine::ObjectTemplate* chosen = _template.Get();
    const ActorTemplate* kind = owner ? owner->Template() : nullptr;
    if (kind && kind->OverrideEffectsTemplate && !shouldIgnoreTemplateOverride) chosen = kind->OverrideEffectsTemplate.Get();
    if (!chosen) return;
    Engine::GameObject* made = Engine::Instantiate(chosen, _spawnParent.Get());
    if (!made) return;
    // The offset is local to the spawn parent, so it must be set before the copy is detached.
    made->GetTransform()->SetLocalPosition(_positionOffset);
    if (_despawnTime.Enabled()) Engine::Object::Destroy(made, _despawnTime.Value());
    if (_deparentAfterSpawn) made->GetTransform()->SetParent(nullptr, true);
    if (SoundSet* sound = effectSFX.Get()) SoundManager::PlaySound(sound);
}

} // namespace Veltra
