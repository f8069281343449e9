#pragma once

#include "actors/draggable_2d_pawn.h"

namespace Veltra {

// An animal of the play world; it faces and shows its needs through its own work.
class Draggable2DAnimal : public Draggable2DPawn {};

} // namespace Veltra
