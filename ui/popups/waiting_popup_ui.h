#pragma once

#include "ui/popups/popup_ui.h"

namespace Engine {
class RectTransform;
}

namespace Veltra::UI {

// A spinner shown while something is awaited; it stands still while the game is paused.
class WaitingPopupUI : public PopupUI {
public:
    static constexpr const char* ID = "waiting_popup";

    // Set in the editor.
    Engine::Weak<Engine::RectTransform> spinnerTransform;
    float spinSpeed = 180; // degrees per second of the menu channel; negative turns the other way

    std::string LayerID() const override { return ID; }

protected:
    void OnUpdate() override;
};

} // namespace Veltra::UI
