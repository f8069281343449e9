#pragma once

#include "ui/selection/object_selection.h"

namespace Veltra::UI {

// The tray of the player's characters.
class CharacterSelection : public ObjectSelection {};

} // namespace Veltra::UI
