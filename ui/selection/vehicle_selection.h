#pragma once

#include "ui/selection/object_selection.h"

namespace Veltra::UI {

// The tray of vehicles and vehicle attachments.
class VehicleSelection : public ObjectSelection {};

} // namespace Veltra::UI
