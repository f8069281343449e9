#pragma once

// Adds an object made for some platforms only: at creation, on a platform of `TargetPlatform`,
// the template `AssetToLoad` is loaded through the asset service and made at the scene root.

#include "engine/app/application.h"
#include "engine/assets/addressables.h"
#include "engine/core/component.h"

#include <vector>

namespace Veltra::Abilities {

class PlatformSensitiveDispatcher : public Engine::Component {
public:
    // Set in the editor.
    Engine::AssetReference AssetToLoad;
    std::vector<Engine::RuntimePlatform> TargetPlatform;

protected:
    void OnCreate() override;
};

} // namespace Veltra::Abilities
