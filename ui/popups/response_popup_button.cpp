/*
 * Keeps an answer's id and close flag for the popup to read, and passes a click on with the button
 * itself.
 */
#include "ui/popups/response_popup_button.h"

#include "engine/ui/text.h"

namespace Veltra::UI {

void ResponsePopupButton::Initialize(std::string_view text, int id, bool closeOnClick) {
    _id = id;
    _closeOnClick = closeOnClick;
    if (Engine::Text* label = _label.Get()) label->SetText(text);
}

void ResponsePopupButton::OnButtonClick() { onClick.Invoke(this); }

} // namespace Veltra::UI
