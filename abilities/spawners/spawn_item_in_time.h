#pragma once

#include "engine/core/component.h"

namespace Veltra {

// Keeps a fixed set of spawn locations stocked, remembering in the save which item it put where.
class SpawnItemInTime : public Engine::Component {
public:
    // Called once by the play area after it has loaded: restores or spawns the items of the
    // locations and starts their respawn timers.
    virtual void InitialSpawn() {}
};

} // namespace Veltra
