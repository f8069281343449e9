/*
 * Types into a text field through injected touches and keys, and checks its text, its focus and
 * the calls to its end-of-edit event. The fixture builds one field with a label, a second image to
 * tap away to, and a list that collects each finished edit. Tests focus the field with a tap,
 * press keys and then compare the three.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/text.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using Engine::UITestWorld::UITest;

namespace {

class InputFieldTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        Image* face = MakeImage("Field", Root(), {200, 150}, {200, 60});
        field = face->GetGameObject()->AddComponent<InputField>();
        field->SetTargetGraphic(face);
        auto* label = GameObject::Create("Label", face->GetTransform())->AddComponent<Text>();
        // Keeps the label from taking touches meant for the image behind it, which carries the
        // field.
        label->SetRaycastTarget(false);
        field->SetTextComponent(label);
        MakeImage("Elsewhere", Root(), {50, 50}, {60, 60});
        field->onEndEdit.Add([this](const std::string& text) { ended.push_back(text); });
    }

    void Tap(Vector2 at) {
        InputInjector::TouchDown(0, at);
        Frame();
        InputInjector::TouchUp(0, at);
        Frame();
    }
    // Each key pressed and let go, a frame apart; `shift` held around them.
    void Press(std::vector<KeyCode> keys, bool shift = false) {
        // Shift gets no frame of its own: it is queued ahead of the first key, so both are seen in
        // the same frame. Its release is queued after the last frame and takes effect in the next
        // one the test runs.
        if (shift) InputInjector::KeyDown(KeyCode::LeftShift);
        for (const KeyCode key : keys) {
            InputInjector::KeyDown(key);
            Frame();
            InputInjector::KeyUp(key);
            Frame();
        }
        if (shift) InputInjector::KeyUp(KeyCode::LeftShift);
    }

    InputField* field = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, KeysTypeOnlyOnceATapHasFocusedIt) {
    // Typed without focus, this key must be dropped, not kept for later: the text below starts
    // with 7.
    Press({KeyCode::Alpha1});
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(field->IsFocused());

    Tap({200, 150});
    ASSERT_TRUE(field->IsFocused());
    Press({KeyCode::Alpha7, KeyCode::Keypad3, KeyCode::A});
    Press({KeyCode::B, KeyCode::Semicolon}, true);
    EXPECT_EQ(field->GetText(), "73aB:");
    // The caret belongs to the shown label only; the field's own text stays without it.
    EXPECT_EQ(field->TextComponent()->GetText(), "73aB:_") << "a caret shows while editing";
    Press({KeyCode::Backspace, KeyCode::Backspace});
    EXPECT_EQ(field->GetText(), "73a");
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, TheFilterAndTheLimitDecideEachCharacter) {
    std::vector<int> indices;
    field->onValidateInput = [&indices](const std::string&, int index, char added) {
        indices.push_back(index);
        // Returning a zero character rejects the key, and returning it unchanged accepts it.
        return added >= '0' && added <= '9' ? added : '\0';
    };
    field->SetCharacterLimit(3);
    Tap({200, 150});
    Press({KeyCode::Alpha1, KeyCode::X, KeyCode::Alpha2, KeyCode::Period, KeyCode::Alpha3, KeyCode::Alpha4});
    EXPECT_EQ(field->GetText(), "123");
    // "1" is asked at 0, "x" at 1 and refused, "2" at 1, the period at 2 and refused, "3" at 2.
    // The field is then full, so "4" never reaches the filter.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 1, 2, 2})) << "nothing is asked once the limit is reached";
}

TEST_F(InputFieldTest, AnEditEndsOnceByReturnOrByATapElsewhere) {
    Tap({200, 150});
    Press({KeyCode::Alpha4, KeyCode::Alpha2, KeyCode::Return});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"42"}));
    // The caret is gone once the edit has ended.
    EXPECT_EQ(field->TextComponent()->GetText(), "42");
    Press({KeyCode::Alpha9});
    EXPECT_EQ(field->GetText(), "42");

    Tap({200, 150});
    // Focusing again keeps the old text and types at its end, so 42 becomes 425.
    Press({KeyCode::Alpha5});
    Tap({50, 50});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"42", "425"}));
}

TEST_F(InputFieldTest, ADisabledOrOffFieldTakesNothing) {
    field->SetInteractable(false);
    Tap({200, 150});
    EXPECT_FALSE(field->IsFocused());

    field->SetInteractable(true);
    Tap({200, 150});
    Press({KeyCode::Alpha1});
    // Closing the screen mid-edit is no answer.
    field->GetGameObject()->SetActive(false);
    Frame();
    EXPECT_FALSE(field->IsFocused());
    // Switching the object off drops the focus without reporting an end of edit, while the typed
    // text stays.
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(field->GetText(), "1");
}

} // namespace
