#pragma once

#include "engine/core/component.h"

namespace Veltra {

// Put beside a drag component to adjust the depth it gives its object: shifted by ZModifier
// world units, or set to it when SetToValue is on. Read at every depth computation.
class PreferredZModifier : public Engine::Component {
public:
    float ZModifier = 0;
    bool SetToValue = false;
};

} // namespace Veltra
