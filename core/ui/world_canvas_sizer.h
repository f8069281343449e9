#pragma once

#include "engine/core/component.h"

namespace Veltra {

// Scales a world-space canvas on its own object so that its rectangle is worldSize world units
// wide (Horizontal) or high (Vertical). It works while content is laid out in the editor; a
// running game never calls it.
class WorldCanvasSizer : public Engine::Component {
public:
    enum class SizeDimension { Horizontal = 0, Vertical = 1 };

    float worldSize = 1;
    SizeDimension sizeDimension = SizeDimension::Horizontal;

    // The editor's call after it has changed the settings; nothing outside the editor.
    void OnValidate();
};

} // namespace Veltra
