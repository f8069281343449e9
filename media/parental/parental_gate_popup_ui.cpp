/*
 * Asks for a sum and reports whether it was answered. Each activation clears the result and draws
 * the numbers, and the answer button either closes the popup as passed or draws again. AskAndWait
 * runs this from the outside: it shows the popup, sleeps until it is gone and then copies the
 * result, which outlives the closing.
 */
#include "media/parental/parental_gate_popup_ui.h"

#include "engine/assets/random.h"
#include "engine/core/format.h"
#include "engine/core/transform.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/popup_template_ui.h"

#include <charconv>

namespace Veltra {

void ParentalGatePopupUI::Activate(UI::LayeredUIController* controller) {
    PopupUI::Activate(controller);
    _result = false;
    DrawQuestion();
    if (Engine::RectTransform* label = labelRectTrans.Get()) labelOriginalPos = label->GetTransform()->LocalPosition();
}

void ParentalGatePopupUI::OnAnswerClicked() {
    // Only a shown gate judges: a press that reaches it after it closed passes nobody.
    if (!IsShown(this)) return;
    // A shake cut short leaves the label off its place, so it is stopped and the label put back
    // before another one starts.
    _shake.Kill();
    Engine::RectTransform* label = labelRectTrans.Get();
    if (label) label->GetTransform()->SetLocalPosition(labelOriginalPos);
    const Engine::InputField* field = answerField.Get();
    const int answer = ParseAnswer(field ? std::string_view(field->GetText()) : std::string_view());
    // Both numbers are at least 1, so the sum is at least 2 and the 0 of an unreadable answer
    // never matches.
    if (_num1 + _num2 == answer) {
        // Set before Close, because AskAndWait reads it once the popup is no longer shown.
        _result = true;
        if (Engine::GameEvent<void>* passed = _onGateSuccess.Get()) passed->Raise(this);
        Close();
        return;
    }
    if (label)
        _shake = Engine::Tween::MoveLocalX(label->GetTransform(), labelOriginalPos.x + 25, 0.2f).SetEase(Engine::Ease::Shake);
    DrawQuestion();
}

Engine::Routine ParentalGatePopupUI::AskAndWait(std::shared_ptr<bool> passed) {
    using UI::PopupTemplateUI;
    PopupTemplateUI* popups = PopupTemplateUI::Exists() ? PopupTemplateUI::Instance() : nullptr;
    Engine::Weak<UI::PopupUI> popup = popups ? popups->ShowPopup(PopupTemplateUI::TemplateType::ParentalGate) : nullptr;
    auto frame = Engine::NextFrame();
    co_await frame;
    auto answered = UI::PopupUI::WhileShown(popup);
    co_await answered;
    // The cast of a null pointer is null, so a popup that could not be shown or was destroyed
    // counts as refused.
    const auto* gate = dynamic_cast<const ParentalGatePopupUI*>(popup.Get());
    *passed = gate && gate->Result();
}

int ParentalGatePopupUI::ParseAnswer(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? value : 0;
}

void ParentalGatePopupUI::DrawQuestion() {
    if (Engine::InputField* field = answerField.Get()) field->SetText("");
    _num1 = Engine::Random::Range(1, 26);
    // A first number of 10 or more takes the second from the shorter range, which keeps the sum
    // easy: 18 may be joined by 7, but not by 25.
    _num2 = _num1 < 10 ? Engine::Random::Range(1, 26) : Engine::Random::Range(1, 10);
    if (Engine::Text* equation = _equationText.Get()) equation->SetText(Engine::format("{0}+{1}=?", _num1, _num2));
}

void ParentalGatePopupUI::Close() {
    if (UI::LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
}

} // namespace Veltra
