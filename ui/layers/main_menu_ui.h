#pragma once

// The main menu's layer: play (its action is authored; off while the saved play-disabled flag
// is set), the movies scene, the credits, and, behind the parental gate, what is meant for
// parents.

#include "engine/assets/wired_event.h"
#include "engine/async/routine.h"
#include "ui/layers/layered_ui.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class SkeletonGraphic;
} // namespace Engine

namespace Studio::Brackwell::Hoistel::Data {
class HoistelConfig;
}

namespace Veltra::UI {

class MainMenuUI : public LayeredUI {
public:
    // Set in the editor.
    Engine::WiredEvent<> onParentalGatePassed;
    Engine::WiredEvent<> onCreditsClicked;
    // Dotted storage path (chunk path and key) of the play-disabled flag in the active slot.
    std::string playDisabledKey;
    Engine::Weak<Studio::Brackwell::Hoistel::Data::HoistelConfig> dragConfig;
    Engine::Weak<Engine::Button> playButton;
    // Optional: the pulse on the play button, on exactly while play is.
    Engine::Weak<Engine::Component> playButtonPulse;
    std::vector<Engine::Weak<Engine::SkeletonGraphic>> skeletons;

    std::string LayerID() const override { return "main_menu"; }

    // Loads the scene of that name at once, alone, without the hub (the movies scene).
    void OnMyMoviesPushed(const std::string& sceneName);
    // Shows the parental gate; a right answer freezes the animated buttons and raises
    // onParentalGatePassed.
    void OnDownloadsClicked();
    void OnCreditsClicked();
    void PauseAnimationsWhenLeaving();

    // Reads the flag at `key` of the active slot, storing false under a missing key; false
    // (leaving `disabled` be) when there is no active slot or the path does not resolve.
    static bool ReadPlayDisabled(std::string_view key, bool& disabled);

protected:
    void OnStart() override;

private:
    static Engine::Routine GotoParentAreaAfterParentalGate(Engine::Weak<MainMenuUI> self);

    Engine::RoutineHandle _gate;
};

} // namespace Veltra::UI
