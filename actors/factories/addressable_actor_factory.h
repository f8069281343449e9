#pragma once

#include "actors/factories/base_actor_factory.h"

#include <string_view>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {

// Creates actors through the asset service: a key resolves only through its catalogue, never
// as a path, so a key read from a save can name nothing else. The promise is settled once:
// at once when the key is missing or unknown, else in the frame the instance is made. Only an
// entry registered as an actor's template is made: a key read from a save may name any entry
// of the catalogue, and a template of another kind must not wake at all.
class AddressableActorFactory : public BaseActorFactory {
public:
    // The catalogue label of the templates this factory makes.
    static constexpr std::string_view kActorTemplateLabel = "actor_template";
    // Puts `objectTemplate`, whose object is a 2D actor, into the catalogue under `key` as an
    // actor's template.
    static void RegisterTemplate(std::string_view key, Engine::ObjectTemplate* objectTemplate);

    using BaseActorFactory::CreateActor;
    Engine::Promise<Base2DActor*> CreateActor(const ActorFactoryArguments& args) override;
};

} // namespace Veltra
