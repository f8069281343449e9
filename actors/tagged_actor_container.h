#pragma once

// A list of actor factory keys made in one go by the first active actor factory of its
// collection.

#include "engine/assets/asset.h"
#include "engine/assets/value_reference.h"
#include "engine/async/promise.h"

#include <vector>

namespace Engine {
class Component;
class Transform;
} // namespace Engine

namespace Veltra {

class ActorFactoryCollection;
class Base2DActor;
namespace Tags {
class TagContainer;
}

class TaggedActorContainer : public Engine::AssetType<TaggedActorContainer> {
public:
    // Describes the container; its own code does not read it.
    Engine::Weak<Tags::TagContainer> tags;
    Engine::Weak<ActorFactoryCollection> actorFactories;
    std::vector<Engine::StringReference> actorIds;

    // The actors made, in the order of `actorIds`, those that could not be made left out; none
    // (an empty list) without an active factory. Runs on `caller`.
    Engine::Promise<std::vector<Engine::Weak<Base2DActor>>> CreateActors(Engine::Transform* parent,
                                                                         Engine::Component* caller);
};

} // namespace Veltra
