/*
 * Checks the loading screen by reading single pixels out of drawn frames. SetUp registers the
 * content and then fetches the shared screen; each test shows it, steps the runtime to a wanted
 * state or frame, and samples colours. The fade test compares mostly with samples taken earlier in
 * the same run, so the art can change without new numbers here.
 */
#include "content/content.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/frame_drawer.h"
#include "flow/loading/loading_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using namespace Engine;
using Veltra::Loading::LoadingUI;

// The screen as the game has it, drawn over an empty scene at the default 1280 x 720.
class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Farmyard::Content::RegisterAll();
        screen = LoadingUI::Instance();
    }

    void RunUntil(LoadingUI::States state) {
        // The ceiling of 600 steps makes a state that never comes fail the assertion below instead
        // of hanging the test.
        for (int i = 0; i < 600 && screen->CurrentState() != state; ++i) runtime.Step();
        ASSERT_EQ(screen->CurrentState(), state);
    }
    Color32 PixelAt(int x, int y) {
        drawer.Draw();
        return drawer.GetPixel(x, y);
    }

    Runtime runtime;
    LogCapture log;
    FrameDrawer drawer{1280, 720};
    LoadingUI* screen = nullptr;
};

TEST_F(LoadingScreenTest, FadeCoversTheWindowThenShowsThePanel) {
    const Color32 empty = PixelAt(640, 500);
    screen->Show();
    RunUntil(LoadingUI::States::FadingOut);
    EXPECT_EQ(PixelAt(640, 500), Color32(0, 0, 0));
    RunUntil(LoadingUI::States::Loading);
    const Color32 sky = PixelAt(640, 500);
    EXPECT_NE(sky, empty);
    EXPECT_NE(PixelAt(100, 50), sky);
    // The turning ring: three quarters of a circle around the meadow.
    const Color32 meadow = PixelAt(640, 108);
    EXPECT_EQ(meadow, PixelAt(100, 50));
    // One draw serves all eight samples; PixelAt would draw again for each.
    drawer.Draw();
    int onRing = 0;
    for (int step = 0; step < 8; ++step) {
        const double angle = step * 3.14159265358979 / 4;
        onRing += drawer.GetPixel(640 + static_cast<int>(40 * std::cos(angle)),
                                  108 + static_cast<int>(40 * std::sin(angle))) != meadow;
    }
    // Samples sit 45 degrees apart, so an arc of 270 degrees holds about 270 / 45 = 6 of them. One
    // more or less allows for how far the ring has turned.
    EXPECT_GE(onRing, 5);
    EXPECT_LE(onRing, 7);
    screen->Hide();
    RunUntil(LoadingUI::States::Off);
    EXPECT_EQ(PixelAt(640, 500), empty);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
}

TEST_F(LoadingScreenTest, BushesCoverTheWholeWindow) {
    screen->Show(LoadingUI::TransitionTypes::BushAnimation);
    runtime.Step();
    for (auto [x, y] :
         {std::pair{2, 2}, std::pair{1277, 2}, std::pair{2, 717}, std::pair{1277, 717}, std::pair{640, 360}}) {
        Color32 pixel = PixelAt(x, y);
        // Any shade passes as long as green beats both red and blue.
        EXPECT_GT(pixel.g, pixel.r) << x << "," << y;
        EXPECT_GT(pixel.g, pixel.b) << x << "," << y;
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
}

} // namespace
