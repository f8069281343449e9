#include "media/parental/parent_menu_ui.h"

#include "content/parental.h"
#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "flow/save/save_game.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "media/parental/parental_gate_popup_ui.h"
#include "media/parental/time_limit_tracker.h"
#include "tests/support/menu_world.h"
#include "ui/root/slide_toggle_button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Farmyard::Testing;
using namespace Farmyard::Content;
using Engine::KeyCode;

// Screen points of the parent area's controls.
constexpr Engine::Vector2 kPlayTimeSwitch{580, 450};
constexpr Engine::Vector2 kPlayTimeField{780, 450};
constexpr Engine::Vector2 kBedtimeSwitch{580, 330};
constexpr Engine::Vector2 kBedtimeField{780, 330};
constexpr Engine::Vector2 kReset{640, 180};
constexpr Engine::Vector2 kResetYes{510, 270};
constexpr Engine::Vector2 kResetNo{770, 270};

class ParentMenuTest : public MenuWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(inMenu);
        Tap(kMenuParents);
        auto* gate = Engine::FindObjectOfType<Veltra::ParentalGatePopupUI>();
        ASSERT_NE(gate, nullptr);
        Tap(kGateAnswer);
        Type(std::to_string(gate->Num1() + gate->Num2()));
        Tap(kGateOk);
        ASSERT_TRUE(ArriveIn(runtime, "ParentArea"));
    }
    static Veltra::ParentMenuUI* Menu() { return Engine::FindObjectOfType<Veltra::ParentMenuUI>(); }
    // Each key as typed on the keyboard, ':' with Shift; the field emptied first.
    void TypeInto(Engine::Vector2 field, const std::string& text) {
        Tap(field);
        for (int i = 0; i < 5; ++i) Press(KeyCode::Backspace);
        for (const char c : text) {
            if (c == ':') {
                Engine::InputInjector::KeyDown(KeyCode::LeftShift);
                Press(KeyCode::Semicolon);
                Engine::InputInjector::KeyUp(KeyCode::LeftShift);
            } else if (c >= '0' && c <= '9') {
                Press(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0')));
            } else {
                Press(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a')));
            }
        }
        Press(KeyCode::Return);
    }
    void Press(KeyCode key) {
        Engine::InputInjector::KeyDown(key);
        runtime.Step();
        Engine::InputInjector::KeyUp(key);
        runtime.Step();
    }
};

TEST_F(ParentMenuTest, AFreshSaveShowsBothOffAt2359AndStoresThat) {
    EXPECT_FALSE(Menu()->playTimeEnabledToggle->IsOn());
    EXPECT_FALSE(Menu()->bedtimeEnabledToggle->IsOn());
    EXPECT_EQ(Menu()->playTimeInput->GetText(), "23:59");
    EXPECT_EQ(Menu()->bedtimeInput->GetText(), "23:59");
    EXPECT_FALSE(Menu()->playTimeInput->Interactable()) << "a time is typed only while its switch is on";
    EXPECT_EQ(Storage()->GetString(kPlayTimeLimitKey, ""), "23:59");
    EXPECT_EQ(Storage()->GetString(kBedtimeKey, ""), "23:59");
    EXPECT_FALSE(Storage()->GetBool(kPlayTimeEnabledKey, true));
    EXPECT_FALSE(Storage()->GetBool(kBedtimeEnabledKey, true));

    Tap(kBedtimeSwitch);
    EXPECT_TRUE(Storage()->GetBool(kBedtimeEnabledKey, false));
    EXPECT_TRUE(Menu()->bedtimeInput->Interactable());
}

// What a parent types, what the field shows once the edit ends, and what is stored.
TEST_F(ParentMenuTest, TheTimeInputsFilterEachCharacterAndStoreOnlyTimesTheTrackerReads) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* stored; // the daily limit after the edit
    };
    const Case cases[] = {
        {"07:30", "07:30", "07:30"},
        {"7:30", "23:59", "07:30"},   // the colon as second character is dropped: "730"
        {"0a7:30", "07:30", "07:30"}, // a letter is dropped
        {":07:30", "07:30", "07:30"}, // a colon first is dropped
        {"07::30", "07:30", "07:30"}, // a colon as fourth character is dropped
        {"0730", "23:59", "07:30"},   // a digit as third character is dropped: "070"
        {"", "23:59", "07:30"},
        {"24:00", "23:59", "07:30"},
        {"00:00", "00:00", "07:30"}, // a limit under a minute is refused
        {"00:01", "00:01", "00:01"},
    };
    Tap(kPlayTimeSwitch);
    ASSERT_TRUE(Storage()->GetBool(kPlayTimeEnabledKey, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeInto(kPlayTimeField, c.typed);
        EXPECT_FALSE(Menu()->playTimeInput->IsFocused());
        EXPECT_EQ(Menu()->playTimeInput->GetText(), c.shown);
        EXPECT_EQ(Storage()->GetString(kPlayTimeLimitKey, ""), c.stored);
    }
    // The bedtime takes a time of 00:00.
    Tap(kBedtimeSwitch);
    TypeInto(kBedtimeField, "00:00");
    EXPECT_EQ(Storage()->GetString(kBedtimeKey, ""), "00:00");
}

TEST_F(ParentMenuTest, ResetClearsAllDataOnlyAfterYesAndNeverMidSave) {
    Tap(kPlayTimeSwitch);
    int finished = 0;
    Menu()->onResetFinished.Add([&finished] { ++finished; });

    Tap(kReset);
    Tap(kResetNo);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Storage()->GetBool(kPlayTimeEnabledKey, false)) << "declined: all as it was";

    // A save under way when the parent says yes: the file it writes is not cleared half-way.
    Tap(kReset);
    Engine::InputInjector::TouchDown(0, kResetYes);
    runtime.Step();
    Veltra::TimeLimitTracker::Instance()->saveGame->Save();
    Engine::InputInjector::TouchUp(0, kResetYes);
    runtime.Step();
    runtime.StepFrames(30);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(Menu()->playTimeEnabledToggle->IsOn());
    EXPECT_FALSE(Storage()->GetBool(kPlayTimeEnabledKey, true));
    EXPECT_FALSE(std::filesystem::exists(data.PathOf("slot0.dat"))) << "the save ended before the clear";
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0);
}

} // namespace
