#pragma once

#include "actors/actor.h"

namespace Veltra {

// The draggable, holdable actor of the 2D world.
class Base2DActor : public Actor {};

} // namespace Veltra
