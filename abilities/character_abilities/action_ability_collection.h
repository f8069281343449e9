#pragma once

#include "abilities/character_abilities/base_action_ability.h"
#include "engine/assets/collection.h"

namespace Veltra {

// The action abilities running now; scenes and graphs may read it.
class ActionAbilityCollection
    : public Engine::AssetType<ActionAbilityCollection, Engine::ListCollection<BaseActionAbility>> {};

} // namespace Veltra
