/*
 * Builds answer buttons from a template and reports the chosen one by its id. AddResponse hooks a
 * new button to OnResponseClicked, which closes the popup if that answer asks for it and then
 * raises the event. Activate destroys the answers of the last showing, so new ones have to be
 * added after it.
 */
#include "ui/popups/response_popup_ui.h"

#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/response_popup_button.h"

namespace Veltra::UI {

std::string ResponsePopupUI::MessageLabelText() const {
    const Engine::Text* label = _messageLabel.Get();
    return label ? std::string(label->GetText()) : std::string();
}

void ResponsePopupUI::SetMessageLabelText(std::string_view text) {
    if (Engine::Text* label = _messageLabel.Get()) label->SetText(text);
}

void ResponsePopupUI::Activate(LayeredUIController* controller) {
    LayeredUI::Activate(controller);
    // An answer already destroyed elsewhere reads as null and is skipped.
    for (const auto& response : _responses)
        if (ResponsePopupButton* button = response.Get()) Engine::Object::DestroyImmediate(button->GetGameObject());
    _responses.clear();
}

void ResponsePopupUI::AddResponse(std::string_view message, int id, bool closeOnClick) {
    Engine::RectTransform* parent = _buttonParent.Get();
    Engine::GameObject* made = Engine::Instantiate(_buttonTemplate.Get(), parent ? parent->GetTransform() : nullptr);
    ResponsePopupButton* button = made ? made->GetComponent<ResponsePopupButton>() : nullptr;
    if (!button) {
        Engine::Debug::LogError("[ResponsePopupUI] the answer template has no ResponsePopupButton");
        if (made) Engine::Object::DestroyImmediate(made);
        return;
    }
    button->Initialize(message, id, closeOnClick);
    made->SetActive(true);
    button->onClick.Add([self = Engine::Weak<ResponsePopupUI>(this)](ResponsePopupButton* clicked) {
        if (self) self->OnResponseClicked(clicked);
    });
    // Read before the new answer is appended, while back() is still its left neighbour.
    ResponsePopupButton* previous = _responses.empty() ? nullptr : _responses.back().Get();
    _responses.emplace_back(button);

    // The first answer has no neighbour to link, so it only takes the selection.
    if (_responses.size() == 1) {
        if (Engine::EventSystem* events = Engine::EventSystem::Current()) {
            events->SetSelectedGameObject(nullptr);
            events->SetSelectedGameObject(made);
        }
        return;
    }
    Engine::Button* added = button->Button();
    Engine::Button* before = previous ? previous->Button() : nullptr;
    if (!added || !before) return;
    // Navigation is edited in a local copy and takes effect through SetNavigation. With "Yes" then
    // "No", left of "No" becomes "Yes" and right of "Yes" becomes "No"; a third answer then sets
    // the right of "No".
    Engine::Navigation navigation = added->GetNavigation();
    navigation.selectOnLeft = before;
    added->SetNavigation(navigation);
    Engine::Navigation beforeNavigation = before->GetNavigation();
    beforeNavigation.selectOnRight = added;
    before->SetNavigation(beforeNavigation);
}

void ResponsePopupUI::OnResponseClicked(ResponsePopupButton* button) {
    if (!button) return;
    // Taken before the popup closes, so the event does not depend on the button afterwards.
    const int id = button->ID();
    if (button->CloseOnClick())
        if (LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
    if (Engine::IntGameEvent* clicked = onResponseClicked.Get()) clicked->Raise(id, this);
}

} // namespace Veltra::UI
