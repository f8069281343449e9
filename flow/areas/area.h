#pragma once

#include "engine/async/promise.h"
#include "engine/core/component.h"

namespace Veltra {

namespace Loading {
class LoadingCommand;
}

// The root component of an area scene.
class Area : public Engine::Component {
public:
    bool AlwaysClearSaveData = false;

    // Restores the area for the command; the promise reports progress 0 to 1.
    virtual Engine::Promise<void> InitializeArea(Loading::LoadingCommand* command);
};

} // namespace Veltra
