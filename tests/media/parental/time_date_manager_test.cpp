#include "media/parental/time_date_manager.h"

#include "engine/core/date_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "flow/save/save_manager.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(TimeDateManagerTest, ThisSessionsPlayTimeCountsFromItsOwnStart) {
    Runtime runtime;
    LogCapture log;
    auto* saveManager = GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    ASSERT_TRUE(saveManager->SetActiveSlot(0));
    const DateTime lastSave = Time::UtcNow() - std::chrono::hours(3);
    saveManager->ActiveSlot()->Storage()->GetChunk("__Time_and_Date")->SetString("_Last_Time_Save",
                                                                                   DateText::Format(lastSave, "G"));
    auto* manager = GameObject::Create("TimeDateManager")->AddComponent<TimeDateManager>();
    manager->Initialize();
    runtime.StepSeconds(2);
    EXPECT_NEAR(manager->TimePlayedThisSession(), 2.0, 0.05);
}

} // namespace
