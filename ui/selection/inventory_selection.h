#pragma once

#include "ui/selection/object_selection.h"

namespace Veltra::UI {

// The tray of stored actors.
class InventorySelection : public ObjectSelection {};

} // namespace Veltra::UI
