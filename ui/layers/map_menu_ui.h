#pragma once

// The map's layer: the areas of the world as buttons drawn on a map (their action is authored),
// which react only on their drawn pixels, and, behind the parental gate, the parent area.

#include "engine/assets/addressables.h"
#include "engine/async/routine.h"
#include "ui/layers/layered_ui.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class SkeletonGraphic;
} // namespace Engine

namespace Studio::Brackwell::Hoistel::Data {
class HoistelConfig;
}

namespace Veltra::UI {

class MapMenuUI : public LayeredUI {
public:
    // Alpha below which a pixel of an area button's picture takes no touch.
    static constexpr float kAlphaHitThreshold = 0.1f;

    // Set in the editor.
    Engine::AssetReference parentAreaScene;
    Engine::Weak<Studio::Brackwell::Hoistel::Data::HoistelConfig> dragConfig;
    std::vector<Engine::Weak<Engine::Image>> ButtonsToMakeTransparentCutoff;
    std::vector<Engine::Weak<Engine::SkeletonGraphic>> buttonSkeletons;
    // The play areas' buttons and the play-disabled flag's dotted path, the same as the main
    // menu's: no way into a play area is left open while the limits turn play off.
    std::vector<Engine::Weak<Engine::Button>> playAreaButtons;
    std::string playDisabledKey;

    std::string LayerID() const override { return "map_menu"; }

    // Shows the parental gate; a right answer leaves for the parent area through the hub,
    // neither saving nor rereading the slot file.
    void OnDownloadsClicked();
    void PauseAnimationsWhenLeaving();

protected:
    void OnStart() override;

private:
    static Engine::Routine GotoParentAreaAfterParentalGate(Engine::Weak<MapMenuUI> self);

    Engine::RoutineHandle _gate;
};

} // namespace Veltra::UI
