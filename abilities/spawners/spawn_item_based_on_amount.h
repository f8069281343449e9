#pragma once

#include "engine/core/component.h"

namespace Veltra {

// Keeps at least a minimum number of actors of one kind in the area.
class SpawnItemBasedOnAmount : public Engine::Component {
public:
    // Called once by the play area after it has loaded: tracks the area's actors of its kind
    // and spawns until the minimum is reached.
    virtual void Initialize() {}
};

} // namespace Veltra
