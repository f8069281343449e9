#pragma once

#include "engine/core/component.h"

namespace Veltra {

// Owns the abilities granted to the actor on its object.
class CharacterAbilityManager : public Engine::Component {};

} // namespace Veltra
