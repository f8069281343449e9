/*
 * Checks that a drag threshold derived from the screen size reaches the EventSystem on the same
 * object. It is applied as the component is enabled, so the tests set the resolution before adding
 * or re-enabling it.
 */
#include "core/input/dynamic_drag_threshold.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::DynamicDragThreshold;

TEST(DynamicDragThresholdTest, ThresholdIsThreePercentOfTheLongerSideTruncated) {
    struct Case {
        int width, height, threshold;
    };
    // 1920 * 0.03 = 57.6 becomes 57, and 20 * 0.03 = 0.6 becomes 0. Portrait and landscape agree
    // because the longer side counts.
    for (Case c : {Case{2400, 1080, 72}, Case{1920, 1080, 57}, Case{1080, 2400, 72}, Case{20, 10, 0}}) {
        Runtime runtime;
        Screen::SetResolution(c.width, c.height);
        auto* object = GameObject::Create("EventSystem");
        auto* events = object->AddComponent<EventSystem>();
        object->AddComponent<DynamicDragThreshold>();
        EXPECT_EQ(events->PixelDragThreshold(), c.threshold) << c.width << " x " << c.height;
    }
}

TEST(DynamicDragThresholdTest, ReappliesOnEnableAndLogsWithoutAnEventSystem) {
    Runtime runtime;
    LogCapture log;
    Screen::SetResolution(1000, 500);
    auto* object = GameObject::Create("EventSystem");
    auto* events = object->AddComponent<EventSystem>();
    auto* scaler = object->AddComponent<DynamicDragThreshold>();
    Screen::SetResolution(2000, 500);
    // Enabling again picks up the new width: 2000 * 0.03 = 60, where 1000 gave 30.
    scaler->SetEnabled(false);
    scaler->SetEnabled(true);
    EXPECT_EQ(events->PixelDragThreshold(), 60);

    // An EventSystem exists elsewhere in the scene, but not on this object, and that is an error.
    GameObject::Create("lonely")->AddComponent<DynamicDragThreshold>();
    EXPECT_TRUE(log.Contains("[DynamicDragThreshold]", LogLevel::Error));
}

} // namespace
