/*
 * Destroys the component's own object, after cancelling the target actor's granted abilities, when
 * an incoming event source resolves to the same scene object as `self`.
 */
#include "actors/presentation/destroy_if_self.h"

#include "abilities/character_abilities/character_ability.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "actors/base_2d_actor.h"
#include "engine/core/game_object.h"

#include <vector>

namespace Veltra {

namespace {

// Reduces an object or a component to its scene object, so either form of `self` matches either
// form of source.
Engine::GameObject* SceneObjectOf(Engine::Object* object) {
    if (auto* sceneObject = dynamic_cast<Engine::GameObject*>(object)) return sceneObject;
    if (auto* component = dynamic_cast<Engine::Component*>(object)) return component->GetGameObject();
    return nullptr;
}

void CancelGrantedAbilities(Base2DActor& actor) {
    CharacterAbilityManager* manager = actor.AbilityManager();
    if (!manager) return;
    std::vector<CharacterAbilityData> granted;
    manager->GetAllGivenAbilities(granted);
    // Walks a local list, so cancelling cannot disturb the iteration even if it changes the
    // manager's own records.
    for (const CharacterAbilityData& data : granted)
        if (const CharacterAbility* ability = CharacterAbility::OfTemplate(data.abilityTemplate.Get()))
            manager->CancelAbility(ability->ID());
}

} // namespace

void DestroyIfSelf::DestroyIfSelfSent(Engine::Object* source) {
    Engine::GameObject* target = SceneObjectOf(self.Get());
    // The null test must come first: an unset `self` and an unresolvable source both give null and
    // would otherwise compare equal.
    if (!target || SceneObjectOf(source) != target) return;
    if (auto* actor = target->GetComponent<Base2DActor>()) CancelGrantedAbilities(*actor);
    onDestroy.Invoke();
    Engine::Object::Destroy(GetGameObject());
}

} // namespace Veltra
