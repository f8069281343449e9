/*
 * Grants an ability to an actor: a null actor or definition is ignored, and the first grant adds
 * the ability manager that later grants reuse.
 */
#include "content/ability_building.h"

namespace Farmyard::Content {

void GiveAbility(Veltra::Base2DActor* actor, Veltra::CharacterAbilityDefinition* definition) {
    if (!actor || !definition) return;
    Engine::GameObject* object = actor->GetGameObject();
    auto* manager = object->GetComponent<Veltra::CharacterAbilityManager>();
    if (!manager) manager = object->AddComponent<Veltra::CharacterAbilityManager>();
    manager->GiveAbility(definition->CreateAbilityData());
}

} // namespace Farmyard::Content
