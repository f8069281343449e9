#pragma once

// Puts a background object at a fixed share of the visible world's width when enabled: 0.5 in
// the middle (world x 0), 1 at the right edge of a camera centred on x 0, 0 at its left edge.

#include "engine/core/component.h"

namespace Veltra::Abilities {

class BackgroundMoveForRatio : public Engine::Component {
public:
    // Set in the editor.
    float screenRatio = 0.5f;

protected:
    void OnEnable() override;
};

} // namespace Veltra::Abilities
