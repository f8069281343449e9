#include "abilities/props/platform_sensitive_dispatcher.h"

#include <algorithm>

using namespace Engine;

namespace Veltra::Abilities {

void PlatformSensitiveDispatcher::OnCreate() {
    if (std::find(TargetPlatform.begin(), TargetPlatform.end(), Application::Platform()) == TargetPlatform.end()) return;
    if (!AssetToLoad.RuntimeKeyIsValid()) return;
    // Loaded and made by the asset service over the next frames, which logs a key that fails.
    Addressables::InstantiateAsync(AssetToLoad.runtimeKey);
}

} // namespace Veltra::Abilities
