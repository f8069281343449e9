#pragma once

#include "engine/core/component.h"

namespace Veltra {

// Creates actors from asset keys.
class BaseActorFactory : public Engine::Component {};

} // namespace Veltra
