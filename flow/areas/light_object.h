#pragma once

#include "engine/core/component.h"

namespace Veltra {

// A light of the area that follows the day and night.
class LightObject : public Engine::Component {};

} // namespace Veltra
