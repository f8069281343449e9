/*
 * Asks the panning controller which screen edges a point lies in and compares the answer with a
 * set of flags. Edge lays out the four rectangles, and GetPanningState takes the point and the
 * direction of the move. No frames are stepped, since the answer is returned directly by the call.
 */
#include "ui/selection/edge_panning_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::UI::EdgePanningController;

// A rectangle of screen pixels from `min` to `max`.
RectTransform* Edge(const char* name, Vector2 min, Vector2 max) {
    RectTransform* rect = RectTransform::Ensure(GameObject::Create(name));
    rect->SetSizeDelta({max.x - min.x, max.y - min.y});
    // The rectangle is placed by its middle: the left edge from (0, 0) to (100, 720) gets the size
    // 100 x 720 and the position (50, 360).
    rect->GetTransform()->SetLocalPosition({(min.x + max.x) / 2, (min.y + max.y) / 2, 0});
    return rect;
}

// The four edges of a 1280 x 720 screen, 100 px deep; the corners lie in two of them.
TEST(EdgePanningControllerTest, TheSideEdgesCountOnlyInTheDirectionOfTheMove) {
    Runtime runtime;
    auto* panning = GameObject::Create("Edges")->AddComponent<EdgePanningController>();
    panning->leftRect = Edge("Left", {0, 0}, {100, 720});
    panning->rightRect = Edge("Right", {1180, 0}, {1280, 720});
    panning->topRect = Edge("Top", {0, 620}, {1280, 720});
    panning->bottomRect = Edge("Bottom", {0, 0}, {1280, 100});
    struct Case {
        Vector2 at;
        bool movingRight;
        // Edges combine as bits. The point (50, 680) is within the left 100 pixels and above 620,
        // so moving left gives Left | Top.
        int state;
    };
    const Case cases[] = {
        {{640, 360}, false, EdgePanningController::None},
        {{50, 360}, false, EdgePanningController::Left},
        {{50, 360}, true, EdgePanningController::None},
        {{1230, 360}, true, EdgePanningController::Right},
        {{1230, 360}, false, EdgePanningController::None},
        {{50, 680}, false, EdgePanningController::Left | EdgePanningController::Top},
        {{1230, 50}, true, EdgePanningController::Right | EdgePanningController::Bottom},
        {{640, 50}, true, EdgePanningController::Bottom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panning->GetPanningState(c.at, c.movingRight), c.state) << c.at.x << "," << c.at.y << " " << c.movingRight;

    // A missing rectangle never counts.
    panning->leftRect = nullptr;
    // The same corner point gave Left | Top before; without the left rectangle the top one still
    // counts.
    EXPECT_EQ(panning->GetPanningState({50, 680}, false), EdgePanningController::Top);
}

} // namespace
