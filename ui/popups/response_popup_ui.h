#pragma once

// A question with answers made at run time, each carrying an int response id that the
// chosen answer raises on `onResponseClicked`. Activate it through the stack first (that
// removes earlier answers), then:
//
//     popup->SetMessageLabelText("Take the tractor?");
//     popup->AddResponse("Yes", 1, true);
//     popup->AddResponse("No", 0, true);

#include "engine/assets/game_event.h"
#include "ui/layers/layered_ui.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ObjectTemplate;
class RectTransform;
class Text;
} // namespace Engine

namespace Veltra::UI {

class ResponsePopupButton;

class ResponsePopupUI : public LayeredUI {
public:
    static constexpr const char* ID = "response_popup";

    // Set in the editor: the answer template (its root a ResponsePopupButton) and where the
    // answers go (its layout places them).
    Engine::Weak<Engine::ObjectTemplate> _buttonTemplate;
    Engine::Weak<Engine::RectTransform> _buttonParent;
    Engine::Weak<Engine::Text> _messageLabel;
    // Raised with the chosen answer's id when set.
    Engine::Weak<Engine::IntGameEvent> onResponseClicked;

    std::string LayerID() const override { return ID; }
    std::string MessageLabelText() const;
    void SetMessageLabelText(std::string_view text);
    // The answers in the order added.
    const std::vector<Engine::Weak<ResponsePopupButton>>& Responses() const { return _responses; }

    // Removes every earlier answer.
    void Activate(LayeredUIController* controller) override;
    // The first answer is selected; each later one is linked left and right to the one before.
    void AddResponse(std::string_view message, int id, bool closeOnClick);
    void OnResponseClicked(ResponsePopupButton* button);

private:
    std::vector<Engine::Weak<ResponsePopupButton>> _responses;
};

} // namespace Veltra::UI
