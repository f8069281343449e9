/*
 * Names the asset type for a list of actors, as _draggingActors uses.
 */
#pragma once

#include "engine/assets/collection.h"
#include "actors/base_2d_actor.h"

namespace Veltra {

class Base2DActorCollection : public Engine::AssetType<Base2DActorCollection, Engine::ListCollection<Base2DActor>> {};

} // namespace Veltra
