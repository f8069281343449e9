#pragma once

#include "engine/math/vector3.h"
#include "ui/easing/ui_base_transition.h"

namespace Engine {
class RectTransform;
}

namespace Veltra::UI {

// Slides its object between a closed place (value 0) and an open one (value 1): its world
// position with UseGlobal, else its rect transform's anchored position.
class MovementTransition : public UIBaseTransition {
public:
    Engine::Vector3 openPosition{0, 0, 0};
    Engine::Vector3 closedPosition{0, 0, 0};
    bool UseGlobal = false;

    float Value() const override { return storedValue; }
    void SetValue(float value) override;

private:
    Engine::Weak<Engine::RectTransform> _rectTransform;
    float storedValue = 0;
};

} // namespace Veltra::UI
