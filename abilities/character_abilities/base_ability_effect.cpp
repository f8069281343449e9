/*
 * Hands out the effect's tag container through its weak reference.
 */
#include "abilities/character_abilities/base_ability_effect.h"

#include "core/tags/tag_container.h"

namespace Veltra {

Tags::TagContainer* BaseAbilityEffect::GetTagContainer() { return _tags.Get(); }

} // namespace Veltra
