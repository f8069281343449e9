#pragma once

#include "engine/core/component.h"

namespace Farmyard::Content {

// The game's input map: the UI actions Horizontal (6), Vertical (7), Submit (8), Back (9) and
// Cancel (10) in the category "UI", on the arrows, Return and Escape, given to the system
// player. Sits beside the input manager, after it, so the action layer is up.
class UIInputMap : public Engine::Component {
public:
    static constexpr const char* kCategory = "UI";

protected:
    void OnCreate() override;
};

} // namespace Farmyard::Content
