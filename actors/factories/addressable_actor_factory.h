#pragma once

#include "actors/factories/base_actor_factory.h"

namespace Veltra {

// Creates actors from asset keys through the asset service.
class AddressableActorFactory : public BaseActorFactory {};

} // namespace Veltra
