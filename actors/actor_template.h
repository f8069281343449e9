#pragma once

#include "engine/assets/asset.h"

namespace Veltra {

// The data asset an actor is made from.
class ActorTemplate : public Engine::AssetType<ActorTemplate> {};

} // namespace Veltra
