/*
 * Makes sure a factory is set: an existing component is preferred, and one is added otherwise.
 */
#include "actors/factories/actor_factory_controller.h"

#include "engine/core/game_object.h"

namespace Veltra {

void ActorFactoryController::Initialize() {
    if (!_factory) {
        _factory = GetComponent<AddressableActorFactory>();
        if (!_factory) _factory = GetGameObject()->AddComponent<AddressableActorFactory>();
    }
}

} // namespace Veltra
