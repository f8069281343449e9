#pragma once

// A one-line text field: a tap focuses it, keys typed while it has focus edit its text, and
// Return (or a tap elsewhere) ends the edit.
//
//     field->SetTextComponent(label);
//     field->onValidateInput = [](const std::string& text, int index, char added) {
//         return added >= '0' && added <= '9' ? added : '\0';   // digits only
//     };
//     field->onEndEdit.Add([](const std::string& text) { ... });
//
// Typing reads the keyboard keys of the frame (Alpha0..9, Keypad0..9, A..Z with Shift for
// capitals, Space, Period, Comma, Minus, Slash, Shift+Semicolon for ':'), so the keyboard of a
// window and the key lines of an `--input` session type alike. Keys pressed in one frame are
// typed in key-code order.

#include "engine/assets/wired_event.h"
#include "engine/input/key_code.h"
#include "engine/ui/selectable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    // The character to add at `index` of `text` in place of `added`, or '\0' to refuse it.
    using OnValidateInput = std::function<char(const std::string& text, int index, char added)>;

    OnValidateInput onValidateInput;
    // Raised with the text whenever typing changes it (not by SetText).
    WiredEvent<const std::string&> onValueChanged;
    // Raised with the text when an edit ends: Return, the field losing the selection, or
    // DeactivateInputField. A field disabled mid-edit stops without it: closing a screen is
    // no answer.
    WiredEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return _text; }
    // Sets the text as it is, unfiltered and without events; cut to the character limit.
    void SetText(std::string_view text);
    // Characters at most; 0 for no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    // The label showing the text, and what shows while the text is empty.
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return _focused; }
    // Takes the selection and starts an edit; nothing for a field that is not interactable.
    void ActivateInputField();
    // Ends a running edit (raising onEndEdit); nothing when none runs.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // The character a key types, '\0' for one that types none.
    static char CharacterOf(KeyCode key, bool shift);

protected:
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Append(char added);
    void ShowText();

    std::string _text;
    int _characterLimit = 0;
    Weak<Text> _textComponent;
    Weak<Graphic> _placeholder;
    bool _focused = false;
    // The frame an edit ended: the submit that ended it must not start another.
    std::int64_t _endedFrame = -1;
};

} // namespace Engine
