#pragma once

#include "engine/math/vector2.h"
#include "ui/easing/ui_base_transition.h"

namespace Veltra {
class ParallaxLayer;
}

namespace Veltra::UI {

// Slides the parallax layer on its object between a closed offset (value 0) and an open one
// (value 1).
class ParallaxTransition : public UIBaseTransition {
public:
    Engine::Vector2 openPosition{0, 0};
    Engine::Vector2 closedPosition{0, 0};

    float Value() const override { return storedValue; }
    void SetValue(float value) override;

private:
    Engine::Weak<ParallaxLayer> _parallaxLayer;
    float storedValue = 0;
};

} // namespace Veltra::UI
