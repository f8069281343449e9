#pragma once

// The popup that ends play at a limit: its one button, and Back, return to the main menu
// through the hub, without saving (the tracker saved the counted minute) or rereading the slot.
// It has no close button: nothing but the way out leaves it.

#include "engine/assets/addressables.h"
#include "ui/popups/popup_ui.h"

#include <string>

namespace Veltra {

class TimeLimitPopupUI : public UI::PopupUI {
public:
    // Set in the editor.
    Engine::AssetReference mainMenuScene;

    std::string LayerID() const override { return "time_limit_popup"; }
    void OnReturnToMainMenuClicked();
    void Back() override { OnReturnToMainMenuClicked(); }
};

} // namespace Veltra
