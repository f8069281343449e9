/*
 * Turns the key presses of a frame into edits of a one-line string and keeps a label and a
 * placeholder in step with it. OnUpdate polls the keys while the field has focus, CharacterOf maps
 * a key to a character, and Append filters and stores it. Focus starts in ActivateInputField and
 * ends in DeactivateInputField or OnDisable. A change of text or focus is followed by ShowText,
 * which works from _text and _focused alone.
 */
#include "engine/ui/input_field.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {

constexpr int kFirstKey = static_cast<int>(KeyCode::None) + 1;
constexpr int kLastKey = static_cast<int>(KeyCode::KeypadEnter);

bool Between(KeyCode key, KeyCode first, KeyCode last) { return key >= first && key <= last; }

int Offset(KeyCode key, KeyCode first) { return static_cast<int>(key) - static_cast<int>(first); }

} // namespace

// The ranges rely on consecutive key codes: D lies 3 past A, so it gives 'd', or 'D' with shift.
// Shift changes letters and the semicolon and nothing else.
char InputField::CharacterOf(KeyCode key, bool shift) {
    if (Between(key, KeyCode::Alpha0, KeyCode::Alpha9)) return static_cast<char>('0' + Offset(key, KeyCode::Alpha0));
    if (Between(key, KeyCode::Keypad0, KeyCode::Keypad9)) return static_cast<char>('0' + Offset(key, KeyCode::Keypad0));
    if (Between(key, KeyCode::A, KeyCode::Z)) return static_cast<char>((shift ? 'A' : 'a') + Offset(key, KeyCode::A));
    switch (key) {
    case KeyCode::Space: return ' ';
    case KeyCode::Period:
    case KeyCode::KeypadPeriod: return '.';
    case KeyCode::Comma: return ',';
    case KeyCode::Minus:
    case KeyCode::KeypadMinus: return '-';
    case KeyCode::KeypadPlus: return '+';
    case KeyCode::Slash:
    case KeyCode::KeypadDivide: return '/';
    case KeyCode::Semicolon: return shift ? ':' : ';';
    default: return '\0';
    }
}

void InputField::SetText(std::string_view text) {
    _text = text;
    if (_characterLimit > 0 && static_cast<int>(_text.size()) > _characterLimit)
        _text.resize(static_cast<std::size_t>(_characterLimit));
    ShowText();
}

void InputField::SetCharacterLimit(int limit) {
    if (limit < 0) {
        Debug::LogWarning("[InputField] a character limit cannot be negative");
        return;
    }
    _characterLimit = limit;
    // Passing a copy keeps the view from pointing into the string that SetText assigns to.
    SetText(std::string(_text));
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    ShowText();
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    _focused = true;
    if (EventSystem* events = EventSystem::Current(); events && events->CurrentSelectedGameObject() != GetGameObject())
        events->SetSelectedGameObject(GetGameObject());
    ShowText();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Focus is cleared before the event is raised, so a nested call from a handler or from
    // OnDeselect returns at once and onEndEdit is raised once per edit.
    _focused = false;
    _endedFrame = Time::FrameCount();
    ShowText();
    // Handlers get a copy, so one that calls SetText does not change the argument under the
    // others.
    const std::string text = _text;
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    if (_focused) {
        DeactivateInputField();
        return;
    }
    // Return can end the edit in OnUpdate and also arrive here as a submit in the same frame.
    if (_endedFrame == Time::FrameCount()) return;
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnDisable() {
    _focused = false;
    ShowText();
    Selectable::OnDisable();
}

void InputField::OnUpdate() {
    if (!_focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // Testing _focused at each step drops the keys after Return, or after a handler that ends the
    // edit.
    for (int code = kFirstKey; code <= kLastKey && _focused; ++code) {
        const auto key = static_cast<KeyCode>(code);
        if (!Input::GetKeyDown(key)) continue;
        if (key == KeyCode::Return || key == KeyCode::KeypadEnter) {
            DeactivateInputField();
        } else if (key == KeyCode::Backspace) {
            if (_text.empty()) continue;
            _text.pop_back();
            ShowText();
            const std::string text = _text;
            onValueChanged.Invoke(text);
        } else if (const char added = CharacterOf(key, shift); added != '\0') {
            Append(added);
        }
    }
}

void InputField::Append(char added) {
    if (_characterLimit > 0 && static_cast<int>(_text.size()) >= _characterLimit) return;
    // The limit was checked first, so a full field does not consult the validator. The index is
    // the text's size because characters go in at the end.
    if (onValidateInput) added = onValidateInput(_text, static_cast<int>(_text.size()), added);
    if (added == '\0') return;
    _text.push_back(added);
    ShowText();
    const std::string text = _text;
    onValueChanged.Invoke(text);
}

void InputField::ShowText() {
    // The underscore marks the caret on the label and does not enter _text.
    if (Text* label = _textComponent.Get()) label->SetText(_focused ? _text + "_" : _text);
    if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty() && !_focused);
}

} // namespace Engine
