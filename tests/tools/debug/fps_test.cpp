#include "tools/debug/fps_calculator.h"
#include "tools/debug/fps_counter.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/gui.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Engine;
using Veltra::FPS_Counter;
using Veltra::Profiling::FPSCalculator;
using Veltra::Profiling::FPSOnGUI;

// An eighth of a second is exact in binary, so period ends fall on frames exactly.
constexpr double kFrame = 0.125;

TEST(FPSCalculatorTest, MeasuresOnlyOnceMoreThanTheIntervalHasPassed) {
    Runtime runtime;
    FPSCalculator calculator(0.5f);
    std::vector<bool> measured;
    for (int frame = 0; frame < 5; ++frame) {
        runtime.Step(kFrame);
        measured.push_back(calculator.Update());
    }
    // At 0.5 s exactly there is no measurement yet; the fifth frame makes it.
    EXPECT_EQ(measured, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_FLOAT_EQ(calculator.FPS(), 8);
    EXPECT_FLOAT_EQ(calculator.AverageMS(), 125);
    // Asked for and never available here: the GPU time stays as it was.
    FPSCalculator withGpu(0.1f, true);
    runtime.Step(kFrame);
    EXPECT_TRUE(withGpu.Update());
    EXPECT_FALSE(withGpu.GPUTimeSupported());
    EXPECT_FLOAT_EQ(withGpu.GPUTimeMS(), 0);
}

TEST(FPSCalculatorTest, OverlayLabelsItsLastMeasurementEachFrame) {
    Runtime runtime;
    auto* overlay = GameObject::Create("fps")->AddComponent<FPSOnGUI>();
    runtime.StepFrames(6, kFrame);
    EXPECT_EQ(overlay->Label(), "FPS: 8.00\nGPU: 0.00\nAvg: 125.00ms");
    EXPECT_EQ(GUI::Labels(), std::vector<std::string>{overlay->Label()});
}

class FPSCounterTest : public ::testing::Test {
protected:
    FPSCounterTest() {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        cameraObject->GetTransform()->SetPosition({1, 2, -10});
        camera = cameraObject->GetTransform();

        GameObject* object = GameObject::Create("FPS");
        average = GameObject::Create("avg", object->GetTransform())->AddComponent<Text>();
        low = GameObject::Create("low", object->GetTransform())->AddComponent<Text>();
        counter = object->AddComponent<FPS_Counter>();
        counter->m_TextAvg = average;
        counter->m_TextLow = low;
    }

    // The rate after each frame, which is a new measurement where it changes.
    std::vector<int> Rates(int frames) {
        std::vector<int> rates;
        for (int frame = 0; frame < frames; ++frame) {
            runtime.Step(kFrame);
            rates.push_back(counter->CurrentFps());
        }
        return rates;
    }

    Runtime runtime;
    Transform* camera = nullptr;
    Text* average = nullptr;
    Text* low = nullptr;
    FPS_Counter* counter = nullptr;
};

TEST_F(FPSCounterTest, KeepsTheLowestRateAndWhereTheCameraWas) {
    runtime.Step(kFrame);
    EXPECT_EQ(average->GetText(), "Waiting on fps");
    EXPECT_EQ(low->GetText(), "Waiting on lowest fps");
    EXPECT_EQ(counter->LowestFPS(), -1);

    Rates(16);
    EXPECT_EQ(counter->CurrentFps(), 8);
    EXPECT_EQ(counter->LowestFPS(), 8);
    EXPECT_EQ(counter->CameraLocation(), Vector3(1, 2, -10));
    EXPECT_EQ(average->GetText(), "FPS: 8");
    EXPECT_EQ(low->GetText(), "Lowest FPS: 8");

    // A faster stretch leaves the lowest rate and its camera location alone.
    camera->SetPosition({5, 5, -10});
    for (int frame = 0; frame < 40; ++frame) runtime.Step(kFrame / 2);
    EXPECT_EQ(counter->CurrentFps(), 16);
    EXPECT_EQ(counter->LowestFPS(), 8);
    EXPECT_EQ(counter->CameraLocation(), Vector3(1, 2, -10));

    counter->ResetLowestFPS();
    EXPECT_EQ(counter->LowestFPS(), -1);
    EXPECT_EQ(low->GetText(), "Waiting on lowest fps");
    Rates(8);
    EXPECT_EQ(counter->CameraLocation(), Vector3(5, 5, -10));
}

TEST_F(FPSCounterTest, PeriodsCatchUpAfterAStall) {
    Rates(16);
    ASSERT_EQ(counter->CurrentFps(), 8);
    // Two seconds in one frame: the period end falls four periods behind and moves on by one
    // period at each measurement, so the next frames each end a period of one frame.
    runtime.Step(2.0);
    const std::vector<int> after = Rates(12);
    EXPECT_EQ(counter->LowestFPS(), 2);
    EXPECT_EQ(low->GetText(), "Lowest FPS: 2");
    std::size_t caughtUp = 0;
    while (caughtUp < after.size() && after[caughtUp] == 2) ++caughtUp;
    EXPECT_GE(caughtUp, 2u);
    EXPECT_LT(caughtUp, after.size());
    EXPECT_EQ(after.back(), 8);
}

} // namespace
