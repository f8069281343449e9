#pragma once

#include "actors/factories/i_actor_factory.h"
#include "engine/core/component.h"

namespace Veltra {

class ActorFactoryCollection;

// A factory component: a member of its collection between its creation and its destruction,
// where users take the first active and enabled one.
class BaseActorFactory : public Engine::Component, public IActorFactory {
public:
    Engine::Weak<ActorFactoryCollection> _collection;

    ActorFactoryCollection* Collection() const { return _collection.Get(); }

    using IActorFactory::CreateActor;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace Veltra
