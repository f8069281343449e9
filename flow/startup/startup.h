#pragma once

#include "engine/assets/addressables.h"
#include "engine/core/component.h"

namespace Veltra {

// The start scene's component: stores the pending command for the first area and goes to the hub.
class Startup : public Engine::Component {
public:
    Engine::AssetReference defaultScene;

protected:
    void OnCreate() override;
};

} // namespace Veltra
