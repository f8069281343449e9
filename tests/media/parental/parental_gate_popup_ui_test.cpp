/*
 * Plays short scripts of answers against the gate in front of the parent area. Each case opens the
 * gate from the main menu and performs its steps by tapping and typing as a user would, reading
 * the current question from the gate to work out what to type. Afterwards it checks three things
 * that must agree: whether the gate is still shown, its result, and whether the parent area is
 * reached.
 */
#include "media/parental/parental_gate_popup_ui.h"

#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/support/menu_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Farmyard::Testing::kGateAnswer;
using Farmyard::Testing::kGateClose;
using Farmyard::Testing::kGateOk;
using Farmyard::Testing::kMenuParents;
using Veltra::ParentalGatePopupUI;

// What a parent or a child does at the gate, one step at a time.
enum class Step { Right, Wrong, Empty, PreviousSum, Close };

struct Case {
    const char* name;
    std::vector<Step> steps;
    bool passed;     // the parent area is reached
    bool stillShown; // the gate is still asking
};

class ParentalGateTest : public Farmyard::Testing::MenuWorld, public ::testing::WithParamInterface<Case> {
protected:
    // Returns the first gate found, or null when there is none.
    ParentalGatePopupUI* Gate() {
        for (ParentalGatePopupUI* gate : Engine::FindObjectsOfType<ParentalGatePopupUI>(true)) return gate;
        return nullptr;
    }
    void Answer(const std::string& digits) {
        Tap(kGateAnswer);
        Type(digits);
        Tap(kGateOk);
    }
};

TEST_P(ParentalGateTest, AnswersAtTheGate) {
    ASSERT_TRUE(inMenu);
    Tap(kMenuParents);
    ParentalGatePopupUI* gate = Gate();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(Veltra::UI::PopupUI::IsShown(gate));
    int previousSum = 0;
    for (const Step step : GetParam().steps) {
        // Read before the step acts, because a wrong answer replaces both numbers.
        const int sum = gate->Num1() + gate->Num2();
        EXPECT_GE(gate->Num1(), 1);
        // The second number's range depends on the first: 9+25 is allowed, but from 10 upwards the
        // second number has one digit at most, so 10+9 is allowed and 10+10 is not.
        EXPECT_LE(gate->Num2(), gate->Num1() >= 10 ? 9 : 25);
        switch (step) {
        case Step::Right: Answer(std::to_string(sum)); break;
        case Step::Wrong: Answer(std::to_string(sum + 1)); break;
        case Step::Empty: Tap(kGateOk); break;
        // Needs an earlier step, since previousSum starts at 0. With a first sum of 7, Wrong types
        // 8; if the next sum is 12, this step types 7, which was right a question ago and must now
        // fail.
        case Step::PreviousSum:
            ASSERT_NE(previousSum, sum) << "the new question must differ for this case to mean anything";
            Answer(std::to_string(previousSum));
            break;
        case Step::Close: Tap(kGateClose); break;
        }
        if (Veltra::UI::PopupUI::IsShown(gate)) {
            // Still asking: the question on show is the one judged next, over an empty field.
            EXPECT_EQ(gate->_equationText->GetText(),
                      std::to_string(gate->Num1()) + "+" + std::to_string(gate->Num2()) + "=?");
            EXPECT_EQ(gate->answerField->GetText(), "");
        }
        previousSum = sum;
    }
    EXPECT_EQ(Veltra::UI::PopupUI::IsShown(gate), GetParam().stillShown);
    EXPECT_EQ(gate->Result(), GetParam().passed);
    // Checked in both directions: a case that does not pass must also fail to arrive, so a gate
    // that opened the area without a right answer would be caught here.
    EXPECT_EQ(Farmyard::Testing::ArriveIn(runtime, "ParentArea", 600), GetParam().passed);
}

// The flags are passed, then stillShown; closing the gate is the one case where both are false.
// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, ParentalGateTest,
    ::testing::Values(Case{"Right", {Step::Right}, true, false},
                      Case{"WrongDrawsANewSum", {Step::Wrong}, false, true},
                      Case{"RightAfterThreeWrong", {Step::Wrong, Step::Wrong, Step::Wrong, Step::Right}, true, false},
                      Case{"EmptyIsWrong", {Step::Empty}, false, true},
                      Case{"TheOldSumAfterANewQuestion", {Step::Wrong, Step::PreviousSum}, false, true},
                      Case{"ClosedWithoutAnswering", {Step::Close}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
