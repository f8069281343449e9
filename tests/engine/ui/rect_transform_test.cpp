/*
 * These tests pin down how anchors, pivot, size delta and anchored position combine into a
 * rectangle, and how a canvas maps rectangles to screen pixels. Most start from one 200 x 100
 * panel whose edges are known, change a property, and read the rectangle, its world corners or the
 * anchored position back. The canvas tests add a scaler or a camera and run a frame before they
 * measure, except where the scale factor is computed directly from a given screen size.
 */
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;
using Engine::UITestWorld::UITest;

namespace {

// The tolerance absorbs rounding from chained transforms; values that should come back untouched
// are compared exactly with EXPECT_EQ instead.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class RectTransformTest : public UITest {
protected:
    // A 200 x 100 panel in the middle of the screen (pixels 100..300 by 100..200).
    RectTransform* Panel() {
        auto* panel = GameObject::Create("Panel", Root());
        return Place(panel, {200, 150}, {200, 100});
    }
};

// A size is the anchor span plus the size delta, and the pivot sits at the anchor point plus the
// anchored position. For the inset case that is 200 - 20 by 100 - 20, so 180 x 80. For the strip
// across the top it is 200 + 0 by 0 + 30, hanging down from the panel's upper edge at 200 because
// its pivot is at its own top.
TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    RectTransform* panel = Panel();
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vector2 size, worldBottomLeft;
    } cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0, 0}, {40, 20}, {180, 140}},
        {"lower-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {40, 20}, {10, 5}, {40, 20}, {110, 105}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {40, 20}, {0, 0}, {40, 20}, {260, 180}},
        {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {180, 80}, {110, 110}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {200, 30}, {100, 170}},
    };
    for (const Case& c : cases) {
        auto* child = RectTransform::Ensure(GameObject::Create(c.name, panel->GetTransform()));
        child->SetAnchorMin(c.anchorMin);
        child->SetAnchorMax(c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);
        ExpectNear(child->GetRect().Size(), c.size);
        Vector3 corners[4];
        child->GetWorldCorners(corners);
        // The trace puts the case's name on the corner checks that follow it.
        SCOPED_TRACE(c.name);
        ExpectNear(corners[0].Xy(), c.worldBottomLeft);
        // Checking the opposite corner as well shows that the size also holds in world space, not
        // just in the local rectangle.
        ExpectNear(corners[2].Xy(), c.worldBottomLeft + c.size);
    }
}

TEST_F(RectTransformTest, StretchedChildrenFollowTheirParentsSize) {
    RectTransform* panel = Panel();
    auto* fill = RectTransform::Ensure(GameObject::Create("Fill", panel->GetTransform()));
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSizeDelta({0, 0});
    auto* corner = RectTransform::Ensure(GameObject::Create("Corner", panel->GetTransform()));
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-5, -5});

    // The panel's anchors are a single point, so the new width spreads evenly about its centred
    // pivot: 100..300 becomes 50..350. The fill follows to 300 wide. The corner's anchor moves to
    // (350, 200), and its unchanged offset of -5 puts its centre at (345, 195).
    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    ExpectNear(fill->GetRect().Size(), {300, 100});
    Vector3 corners[4];
    corner->GetWorldCorners(corners);
    ExpectNear((corners[0].Xy() + corners[2].Xy()) * 0.5f, {345, 195});
    EXPECT_EQ(corner->AnchoredPosition(), Vector2(-5, -5));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* panel = Panel();
    // The panel is anchored to the canvas's lower-left corner at the origin, so here the anchored
    // position and the world position are the same numbers.
    panel->GetTransform()->SetPosition({250, 160, 0});
    ExpectNear(panel->AnchoredPosition(), {250, 160});
    // Under another parent the world place stays and the anchored position is measured anew.
    auto* other = GameObject::Create("Other", Root());
    Place(other, {60, 60}, {100, 100}); // its lower-left corner at (10, 10)
    panel->GetTransform()->SetParent(other->GetTransform());
    // The anchors now refer to the new parent's corner at (10, 10), so 250 - 10 and 160 - 10
    // remain.
    ExpectNear(panel->AnchoredPosition(), {240, 150});
    ExpectNear(panel->GetTransform()->Position().Xy(), {250, 160});
}

TEST_F(RectTransformTest, NonFiniteValuesAreRefused) {
    RectTransform* panel = Panel();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad component refuses the whole vector: the finite 10 and 0 passed along with it are not
    // stored either. Each of the three calls logs one message, and the panel keeps the values
    // Panel() gave it.
    panel->SetSizeDelta({nan, 10});
    panel->SetAnchoredPosition({0, std::numeric_limits<float>::infinity()});
    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, nan);
    EXPECT_EQ(panel->SizeDelta(), Vector2(200, 100));
    EXPECT_EQ(panel->AnchoredPosition(), Vector2(200, 150));
    EXPECT_EQ(log.Count("[RectTransform]"), 3);
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenAtItsScale) {
    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({800, 600});
    // The scaler's settings reach the canvas during a frame, so the factor is read only after one.
    Frame();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    // 400 / 800 and 300 / 600 both give 0.5. In its own units the canvas is therefore as large as
    // the reference resolution, while its world corners still span the real 400 x 300 screen.
    ExpectNear(canvas->GetRectTransform()->GetRect().Size(), {800, 600});
    Vector3 corners[4];
    canvas->GetRectTransform()->GetWorldCorners(corners);
    ExpectNear(corners[0].Xy(), {0, 0});
    ExpectNear(corners[2].Xy(), {400, 300});
}

TEST_F(RectTransformTest, ScalerMatchesWidthHeightOrBetween) {
    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1000, 500});
    // Against the 1000 x 500 reference, a 2000 x 500 screen has the ratios 2 for width and 1 for
    // height. Halfway between them is their geometric mean, the square root of 2, not 1.5. That
    // way 500 x 1000, with ratios 0.5 and 2, balances out to exactly 1. A screen of zero size has
    // no usable ratio and yields 1.
    struct Case {
        Vector2 screen;
        float match, factor;
    } cases[] = {
        {{2000, 500}, 0, 2},    {{2000, 500}, 1, 1}, {{2000, 500}, 0.5f, std::sqrt(2.0f)},
        {{500, 1000}, 0.5f, 1}, {{0, 0}, 0.5f, 1}, // a minimised window
    };
    for (const Case& c : cases) {
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen), c.factor, 1e-4f) << c.screen.ToString() << " " << c.match;
    }
}

TEST_F(RectTransformTest, ScreenPointsWithAndWithoutACamera) {
    RectTransform* panel = Panel();
    auto* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    auto* seen = MakeCanvas("Seen");
    // This canvas hangs in front of the camera instead of lying on the screen, so its world
    // coordinates are no longer pixels and every query about it needs the camera.
    seen->SetRenderMode(RenderMode::ScreenSpaceCamera);
    seen->SetWorldCamera(camera);
    seen->SetPlaneDistance(5);
    auto* box = GameObject::Create("Box", seen->GetTransform());
    auto* boxRect = RectTransform::Ensure(box);
    boxRect->SetSizeDelta({100, 100});
    // The camera canvas has to go through a frame before its box is measured.
    Frame();

    // The points lie one or two pixels either side of an edge. The panel covers 100..300 by
    // 100..200. The box, centred on the 400 x 300 screen, covers 150..250 by 100..200, so 249 is
    // inside and 252 outside.
    struct Case {
        const RectTransform* rect;
        const Camera* camera;
        Vector2 point;
        bool inside;
    } cases[] = {
        {panel, nullptr, {101, 101}, true},  {panel, nullptr, {99, 150}, false},  {panel, nullptr, {299, 199}, true},
        {boxRect, camera, {200, 150}, true}, {boxRect, camera, {249, 199}, true}, {boxRect, camera, {252, 150}, false},
        {boxRect, camera, {200, 98}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(c.rect, c.point, c.camera), c.inside)
            << c.rect->GetGameObject()->GetName() << " " << c.point.ToString();

    Vector2 local;
    // The local origin is the box's pivot at pixel (200, 150), which makes (210, 130) the local
    // point (10, -20). The assertion stops the test on failure, because the point would then mean
    // nothing.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(boxRect, {210, 130}, camera, local));
    ExpectNear(local, {10, -20});
    // The same local point sent back through the world and the camera has to land on the starting
    // pixel, so the two conversions are each other's inverse.
    const Vector2 back =
        RectTransformUtility::WorldToScreenPoint(camera, box->GetTransform()->TransformPoint({10, -20, 0}));
    ExpectNear(back, {210, 130});
    // Without a camera, world x and y already are the pixel and the depth is dropped.
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, {12, 34, 5}), Vector2(12, 34));
}

} // namespace
