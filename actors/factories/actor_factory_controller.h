#pragma once

#include "actors/factories/addressable_actor_factory.h"
#include "core/patterns/scene_manager.h"

namespace Veltra {

// Holds the actor factory for code that has no area at hand; made from the singleton templates
// at start-up and kept to the end of the process.
class ActorFactoryController : public Patterns::SceneManager<ActorFactoryController> {
public:
    // Set on the template, which carries the factory.
    Engine::Weak<AddressableActorFactory> _addressableActorFactoryInstance;

    // Start-up hook, called on every pass through the hub scene; there is nothing to prepare.
    void Initialize() {}
    AddressableActorFactory* AddressableActorFactoryInstance() const { return _addressableActorFactoryInstance.Get(); }
};

} // namespace Veltra
