#include "media/video/page_swiper.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/event_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Engine;
using Veltra::PageSwiper;

// Three pages side by side on a 1280-pixel-wide screen; a swipe is a press at x 1000 let go at `to`.
TEST(PageSwiperTest, ASwipePastTheThresholdTurnsOnePageWithinTheEnds) {
    struct Case {
        int page;
        float to;
        int pageAfter;
        float pagesMoved; // screen widths the panel ends to the left of where it rested
    };
    const Case cases[] = {
        {1, 1000 - 0.1f * 1280, 1, 0},  // too short: back to rest
        {1, 1000 - 0.3f * 1280, 2, 1},  // to the next page
        {2, 1000 + 0.3f * 1280, 1, -1}, // to the previous page
        {1, 1000 + 0.5f * 1280, 1, 0},  // before the first page: back to rest
        {3, 1000 - 0.5f * 1280, 3, 0},  // past the last page: back to rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        Runtime runtime;
        Screen::SetResolution(1280, 720);
        GameObject* panel = GameObject::Create("Pages");
        panel->GetTransform()->SetPosition({400, 360, 0});
        auto* swiper = panel->AddComponent<PageSwiper>();
        swiper->totalPages = 3;
        swiper->currentPage = c.page;
        runtime.Step();

        PointerEventData pointer;
        pointer.pressPosition = {1000, 300};
        pointer.position = {900, 300};
        swiper->OnDrag(pointer);
        EXPECT_FLOAT_EQ(panel->GetTransform()->Position().x, 300); // follows the finger
        pointer.position = {c.to, 300};
        swiper->OnEndDrag(pointer);
        EXPECT_EQ(swiper->currentPage, c.pageAfter);
        runtime.StepSeconds(0.25);
        const float halfway = panel->GetTransform()->Position().x;
        runtime.StepSeconds(0.3);
        const float target = 400 - c.pagesMoved * 1280;
        EXPECT_FLOAT_EQ(panel->GetTransform()->Position().x, target);
        EXPECT_FLOAT_EQ(swiper->panelLocation.x, target);
        // It glides there, never jumps.
        if (c.pagesMoved != 0) {
            EXPECT_GT(std::abs(halfway - target), 1.0f);
        }
    }
}

} // namespace
