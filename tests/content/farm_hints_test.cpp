// The chick's one-time hint on the farm, played by taps: it pulses until the child first picks it
// up, then never again, also in the next run of the program on the same data folder.

#include "content/farm_hints.h"
#include "engine/app/preferences.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "ui/effects/one_time_hints.h"
#include "ui/effects/pulse_scale.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

// The frame at which the session picks the chick up.
constexpr int kChickTaken = 800;

const UI::PulseScale* ChickPulse() { return GameObject::Find("Chick")->GetComponent<UI::PulseScale>(); }
float ChickScale() { return GameObject::Find("Chick")->GetTransform()->LocalScale().x; }

TEST(FarmHintsTest, TheChickPulsesUntilItIsFirstPickedUpAndNeverAgainInTheNextRun) {
    Farmyard::Testing::TempFolder data("farm_hints");
    {
        Farmyard::Testing::SessionRun run(Farmyard::Testing::SeedSession("chick_hint.txt"), data);
        run.runtime.StepFrames(kChickTaken - 10);
        ASSERT_NE(ChickPulse(), nullptr);
        EXPECT_TRUE(ChickPulse()->IsPulsing());
        EXPECT_FALSE(Preferences::HasKey(Farmyard::Content::kChickHintKey));

        run.runtime.StepFrames(40);
        EXPECT_EQ(ChickPulse(), nullptr) << "the grab ended the hint";
        EXPECT_EQ(Preferences::GetInt(Farmyard::Content::kChickHintKey), 1);
        run.runtime.StepFrames(120);
        EXPECT_FLOAT_EQ(ChickScale(), 1) << "let go at its own size";
        ASSERT_TRUE(run.QuitAndSave());
        EXPECT_EQ(run.log.CountLevel(LogLevel::Error), 0) << run.LogText();
    }
    Farmyard::Testing::SessionRun next(Farmyard::Testing::kSessionToTheFarm, data);
    next.runtime.StepFrames(900);
    ASSERT_EQ(Scenes::GetActive().Name(), "Farm");
    EXPECT_EQ(ChickPulse(), nullptr);
    const auto* hint = GameObject::Find("ChickHint")->GetComponent<UI::PulseUntilGrabbed>();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->IsHinting());
    EXPECT_FLOAT_EQ(ChickScale(), 1);
    EXPECT_EQ(next.log.CountLevel(LogLevel::Error), 0) << next.LogText();
}

} // namespace
