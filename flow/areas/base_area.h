#pragma once

#include "flow/areas/area.h"

namespace Veltra {

// An area with an optional game-mode override, which remembers the last area left.
class BaseArea : public Area {
public:
    bool _overrideGameModeEnabled = false;
    // The game-mode template used instead of the default one while the override is enabled.
    Engine::AssetReference _overrideGameMode;

    bool OverrideGameModeEnabled() const { return _overrideGameModeEnabled; }
    const Engine::AssetReference& OverrideGameMode() const { return _overrideGameMode; }

    // The root scene of the BaseArea destroyed most recently in this run; empty before the first.
    static Engine::AssetReference LastAreaScene();

protected:
    void OnDestroy() override;
};

} // namespace Veltra
