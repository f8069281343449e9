#pragma once

#include "engine/core/component.h"

namespace Veltra {

// The root component of an area scene.
class Area : public Engine::Component {};

} // namespace Veltra
