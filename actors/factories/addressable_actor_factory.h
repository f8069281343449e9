#pragma once

#include "actors/factories/base_actor_factory.h"

namespace Veltra {

// Creates actors through the asset service: a key resolves only through its catalogue, never
// as a path, so a key read from a save can name nothing else. The promise is settled once:
// at once when the key is missing or unknown, else in the frame the instance is made.
class AddressableActorFactory : public BaseActorFactory {
public:
    using BaseActorFactory::CreateActor;
    Engine::Promise<Base2DActor*> CreateActor(const ActorFactoryArguments& args) override;
};

} // namespace Veltra
