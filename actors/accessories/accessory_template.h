#pragma once

#include "actors/actor_template.h"

namespace Veltra {

// The template of an accessory a character can wear.
class AccessoryTemplate : public Engine::AssetType<AccessoryTemplate, ActorTemplate> {};

} // namespace Veltra
