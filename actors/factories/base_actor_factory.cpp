/*
 * Ties a factory's membership to its lifetime; without a collection set, neither hook does
 * anything.
 */
#include "actors/factories/base_actor_factory.h"

#include "actors/factories/actor_factory_collection.h"

namespace Veltra {

void BaseActorFactory::OnCreate() {
    if (ActorFactoryCollection* collection = _collection.Get()) collection->Add(this);
}

void BaseActorFactory::OnDestroy() {
    if (ActorFactoryCollection* collection = _collection.Get()) collection->Remove(this);
}

} // namespace Veltra
