#pragma once

// The popup that keeps young children out of the parents' places: it asks for the sum of two
// random numbers and lets its caller through only after a right answer. The caller waits while
// it is shown and then reads Result; any other way of closing reads as refused.

#include "engine/assets/game_event.h"
#include "engine/async/routine.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"
#include "ui/popups/popup_ui.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class InputField;
class RectTransform;
class Text;
} // namespace Engine

namespace Veltra {

class ParentalGatePopupUI : public UI::PopupUI {
public:
    // Set in the editor.
    Engine::Weak<Engine::Text> _equationText;
    Engine::Weak<Engine::InputField> answerField;
    // Optional: raised on a right answer.
    Engine::Weak<Engine::GameEvent<void>> _onGateSuccess;
    Engine::Weak<Engine::RectTransform> labelRectTrans;

    std::string LayerID() const override { return "parental_gate_popup"; }
    // False from each activation until a right answer; kept after the popup closes.
    bool Result() const { return _result; }
    Engine::GameEvent<void>* OnGateSuccess() const { return _onGateSuccess.Get(); }
    int Num1() const { return _num1; }
    int Num2() const { return _num2; }

    // Clears the result, draws a question and remembers the label's place.
    void Activate(UI::LayeredUIController* controller) override;
    // The answer button: a right answer passes and closes; a wrong one shakes the label and
    // draws a new question.
    void OnAnswerClicked();

    // The answer text as a whole decimal number; 0 when it is not one.
    static int ParseAnswer(std::string_view text);

    // Shows the gate through the popup templates and waits while it is up; `passed` is set when
    // it was answered right.
    static Engine::Routine AskAndWait(std::shared_ptr<bool> passed);

private:
    void DrawQuestion();
    void Close();

    int _num1 = 0;
    int _num2 = 0;
    bool _result = false;
    Engine::Vector3 labelOriginalPos;
    Engine::Tween _shake;
};

} // namespace Veltra
