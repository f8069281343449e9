#pragma once

#include "flow/areas/area.h"
#include "flow/areas/area_progress.h"

#include <memory>
#include <string>

namespace Veltra {

class GameMode;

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

    // What making sure of a game mode gave: the mode, or the logged configuration error.
    struct GameModeResult {
        Engine::Weak<GameMode> mode;
        std::string error;
    };
    // Reuses the current mode when it is a MenuGameMode, else instantiates the override or the
    // game settings' default template, reporting the instantiation as the current stage's
    // fraction. `owner` ("[PlayArea]", "[MenuArea]") begins the messages of the area's kind.
    static Engine::Routine ObtainGameMode(Engine::Weak<BaseArea> self, std::string owner, AreaProgress progress,
                                          std::shared_ptr<GameModeResult> result);
    // Loads a storable mode from the active slot's "__game_mode" chunk (created when missing),
    // the slot reading Loading meanwhile; its progress is the current stage's fraction.
    static Engine::Routine LoadGameModeFromSlot(Engine::Weak<BaseArea> self, Engine::Weak<GameMode> gameMode,
                                                AreaProgress progress, Quillfen::OvistatContext context);
};

} // namespace Veltra
