#pragma once

#include "ui/layers/layered_ui.h"

namespace Veltra::UI {

// The HUD layer of a play area, at the bottom of its stack. For now only its layer id.
class LocationHUDUI : public LayeredUI {
public:
    static constexpr const char* ID = "location_hud";

    std::string LayerID() const override { return ID; }
};

} // namespace Veltra::UI
