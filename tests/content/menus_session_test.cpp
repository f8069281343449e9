// The menus' sessions of fuzz/seeds/input_session/, played as `--input` plays them.
#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "content/scenes.h"
#include "engine/ui/button.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_container.h"
#include "media/parental/parental_gate_popup_ui.h"
#include "media/parental/time_limit_popup_ui.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;

struct Outcome {
    std::vector<std::string> questions; // each sum the gate asked, in turn
    std::string scene;                  // the active scene after the last frame
};


// Runs one seeded session in its own data folder and gathers what the tests compare. The gate is
// looked for after each frame, so a sum is noted while it is up, and frames without a gate add
// nothing.
Outcome Play(const char* seed, int frames) {
    Outcome run;
    Farmyard::Testing::TempFolder data("farmyard_menus_session");
    Farmyard::Testing::SessionRun program(Farmyard::Testing::SeedSession(seed), data);
    for (int i = 0; i < frames; ++i) {
        program.runtime.Step();
        for (const Veltra::ParentalGatePopupUI* gate : FindObjectsOfType<Veltra::ParentalGatePopupUI>()) {
            const std::string asked = gate->_equationText->GetText();
            // A sum stays up for many frames, so it is recorded only when it differs from the last
            // one. The same sum asked twice in a row would count once.
            if (run.questions.empty() || run.questions.back() != asked) run.questions.push_back(asked);
        }
    }
    run.scene = Scenes::GetActive().Name();
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0);
    return run;
}

TEST(MenusSessionTest, PlayThenTheFarmOnTheMapReachesTheFarm) {
    EXPECT_EQ(Play("to_the_farm.txt", 750).scene, "Farm");
}

TEST(MenusSessionTest, AWrongAnswerAsksANewSumAndTheRightOneOpensTheParentAreaTheSameWayEveryRun) {
    const Outcome first = Play("parental_gate.txt", 700);
    // Exactly two entries: the wrong answer replaces 3+16 with 12+2, and the right answer to that
    // brings no third sum.
    EXPECT_EQ(first.questions, (std::vector<std::string>{"3+16=?", "12+2=?"}));
    EXPECT_EQ(first.scene, "ParentArea");
    // The session's input is fixed, so it can only answer the same sums again. A gate that drew
    // other numbers on the second run would fail here.
    const Outcome second = Play("parental_gate.txt", 700);
    EXPECT_EQ(second.questions, first.questions);
    EXPECT_EQ(second.scene, first.scene);
}

// Past the gate the daily limit is switched on at 00:01; a minute on the farm later the popup
// ends play, the slot holds play off, and the next run's main menu keeps play off.
TEST(MenusSessionTest, TheDailyLimitSetBehindTheGateEndsPlayAndTurnsItOffForTheNextRun) {
    Farmyard::Testing::TempFolder data("farmyard_menus_session");
    RuntimeSettings settings;
    settings.dataPath = data.Path().string();
    {
        // This block ends the first run, so its runtime is destroyed before the slot is read and
        // the second runtime is built.
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("time_limit.txt"), data);
        run.runtime.StepFrames(4300);
        EXPECT_EQ(Scenes::GetActive().Name(), "Farm");
        const auto* popup = FindObjectOfType<Veltra::TimeLimitPopupUI>();
        ASSERT_NE(popup, nullptr);
        // Finding the object does not prove that it is on screen, so that is asked separately.
        EXPECT_TRUE(Veltra::UI::PopupUI::IsShown(popup));
        EXPECT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0);
    }
    Veltra::StorageContainer slot;
    ASSERT_EQ(Veltra::SlotFile::Read(slot, data.PathOf("slot0.dat")), Veltra::SlotFile::ReadResult::Loaded);
    // The fallback is false, so a slot without the key fails too.
    EXPECT_TRUE(slot.GetBool(Farmyard::Content::kPlayDisabledKey, false));

    // Starts on the same data folder, so this menu sees the slot the first run wrote.
    Runtime second(settings);
    Farmyard::Content::RegisterAll();
    Scenes::Load(0);
    ASSERT_TRUE(Farmyard::Testing::ArriveIn(second, "MainMenu"));
    EXPECT_FALSE(GameObject::Find("Play")->GetComponent<Button>()->Interactable());
}

} // namespace
