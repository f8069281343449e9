#pragma once

#include "engine/assets/collection.h"
#include "actors/factories/base_actor_factory.h"

namespace Veltra {

// A live collection asset of actor factories, which BaseActorFactory components join and leave.
class ActorFactoryCollection : public Engine::AssetType<ActorFactoryCollection, Engine::LiveCollection<BaseActorFactory>> {};

} // namespace Veltra
