#pragma once

#include "engine/core/component.h"

namespace Veltra::UI {

// A drop panel of the UI's drag and drop: what a held actor can be placed on in the UI. For
// now only its kind, which the touch controller tests a placed-on-UI target for.
class PanelSettings : public Engine::Component {};

} // namespace Veltra::UI
