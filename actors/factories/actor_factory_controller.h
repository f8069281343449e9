#pragma once

#include "actors/factories/addressable_actor_factory.h"
#include "core/patterns/scene_manager.h"

namespace Veltra {

// Holds the actor factory of the process; made from the singleton templates at start-up.
class ActorFactoryController : public Patterns::SceneManager<ActorFactoryController> {
public:
    // Start-up hook, called on every pass through the hub scene.
    void Initialize();
    AddressableActorFactory* AddressableActorFactoryInstance() const { return _factory.Get(); }

private:
    Engine::Weak<AddressableActorFactory> _factory;
};

} // namespace Veltra
