/*
 * Declares an asset type that holds a list of ActorInteraction entries, using the engine's
 * ListCollection.
 */
#pragma once

#include "engine/assets/collection.h"
#include "abilities/interactions/actor_interaction.h"

namespace Veltra {

class ActorInteractionCollection : public Engine::AssetType<ActorInteractionCollection, Engine::ListCollection<ActorInteraction>> {};

} // namespace Veltra
