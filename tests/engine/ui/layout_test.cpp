/*
 * Each test builds a small tree of UI objects under the fixture's 400 x 300 overlay canvas, lets a
 * layout pass run, and compares the outcome with rectangles worked out by hand. Groups and fitters
 * write sizes and positions into the children, so tests that measure rectangles first call Frame()
 * or force a rebuild. PlacedOf turns world corners into a centre and a size, and ExpectPlaced
 * compares those within a thousandth. World units equal screen pixels on this canvas and y grows
 * upwards, so stacking from the top means counting down from a parent's upper edge.
 */
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_test_world.h"

#include <gtest/gtest.h>

using namespace Engine;
using Engine::UITestWorld::UITest;

namespace {

// Centre and size of a rectangle in screen pixels.
struct Placed {
    Vector2 center, size;
};

// Corner 0 is the lower left and corner 2 the upper right, so their mean is the centre and their
// difference the size. This holds for upright rectangles; a rotated one would give the extent of
// its diagonal instead.
Placed PlacedOf(const RectTransform* rect) {
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    return {(corners[0].Xy() + corners[2].Xy()) * 0.5f, corners[2].Xy() - corners[0].Xy()};
}

// The trace adds the object's name to a failure, which matters where one call site checks several
// children in a loop.
void ExpectPlaced(const RectTransform* rect, Placed expected) {
    const Placed actual = PlacedOf(rect);
    SCOPED_TRACE(rect->GetGameObject()->GetName());
    EXPECT_NEAR(actual.center.x, expected.center.x, 1e-3f);
    EXPECT_NEAR(actual.center.y, expected.center.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f);
}

class LayoutTest : public UITest {
protected:
    // The anchors are left as created. For an axis on which the two anchors coincide, the size
    // delta is the size itself; a group that controls that axis overwrites it during layout.
    RectTransform* Child(Transform* parent, const char* name, Vector2 size) {
        auto* rect = RectTransform::Ensure(GameObject::Create(name, parent));
        rect->SetSizeDelta(size);
        return rect;
    }

    // Only widths are set, so a test using this helper says nothing about the height the element
    // asks for. Every call adds another component, even if the object already has a LayoutElement.
    LayoutElement* Element(RectTransform* rect, float preferredWidth, float flexibleWidth) {
        auto* element = rect->GetGameObject()->AddComponent<LayoutElement>();
        element->SetPreferredWidth(preferredWidth);
        element->SetFlexibleWidth(flexibleWidth);
        return element;
    }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    // A 200 x 300 column over pixels 100..300 by 0..300.
    auto* column = GameObject::Create("Column", Root());
    Place(column, {200, 150}, {200, 300});
    // With height control and forced expansion both off, the group positions the children
    // vertically but keeps their own heights of 40, 60 and 30. Width control stays at its default,
    // which is why the 50 wide children come out 170 wide.
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 15, 5});
    group->SetSpacing(8);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(column->GetTransform(), "a", {50, 40});
    // Neither the inactive child nor the one that ignores layout may take up height or add a gap.
    // If the hidden one counted, b would start 508 lower.
    RectTransform* hidden = Child(column->GetTransform(), "hidden", {50, 500});
    hidden->GetGameObject()->SetActive(false);
    RectTransform* b = Child(column->GetTransform(), "b", {50, 60});
    RectTransform* loose = Child(column->GetTransform(), "loose", {10, 10});
    loose->GetGameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    RectTransform* c = Child(column->GetTransform(), "c", {50, 30});
    Frame();

    // Widths fill the 170 between the paddings; heights stay; tops at 15, 63 and 131 from the top.
    const Placed expected[] = {{{195, 265}, {170, 40}}, {{195, 207}, {170, 60}}, {{195, 154}, {170, 30}}};
    // Measured from the column's top at 300: a spans 285 down to 245, centre 265. After a gap of
    // 8, b spans 237 to 177, centre 207, and c spans 169 to 139, centre 154. The horizontal centre
    // is the middle of 110..280, since the left padding is 10 and the right one 20.
    const RectTransform* children[] = {a, b, c};
    for (int i = 0; i < 3; ++i) ExpectPlaced(children[i], expected[i]);
    // Padding, three heights and two gaps add up to 166. The minimum width is the horizontal
    // padding alone, 10 + 20, because the children ask for no minimum.
    EXPECT_FLOAT_EQ(group->PreferredHeight(), 15 + 40 + 8 + 60 + 8 + 30 + 5);
    EXPECT_FLOAT_EQ(group->MinWidth(), 30);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareSpaceByFlexibleSize) {
    auto* row = GameObject::Create("Row", Root());
    Place(row, {200, 150}, {300, 50});
    // Forced expansion is off so that the flexible widths alone decide who grows; the third child,
    // with 0, has to keep its preferred 50.
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    RectTransform* children[] = {Child(row->GetTransform(), "one", {0, 0}), Child(row->GetTransform(), "two", {0, 0}),
                                 Child(row->GetTransform(), "three", {0, 0})};
    Element(children[0], 50, 1);
    Element(children[1], 50, 2);
    Element(children[2], 50, 0);
    Frame();
    // 150 spare: a third and two thirds of it.
    ExpectPlaced(children[0], {{100, 150}, {100, 50}});
    // The row runs from 50 to 350. The shares 50, 100 and 0 make the widths 100, 150 and 50, so
    // the children span 50..150, 150..300 and 300..350. Their height of 50 is the row's.
    ExpectPlaced(children[1], {{225, 150}, {150, 50}});
    ExpectPlaced(children[2], {{325, 150}, {50, 50}});
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumns) {
    auto* grid = GameObject::Create("Grid", Root());
    Place(grid, {200, 150}, {200, 200}); // pixels 100..300 by 50..250
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({50, 40});
    layout->SetSpacing({10, 5});
    layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(3);
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    std::vector<RectTransform*> cells;
    // Seven cells over three columns leave a last row with a single cell. Their own 1 x 1 size
    // must give way to the cell size.
    for (int i = 0; i < 7; ++i) cells.push_back(Child(grid->GetTransform(), "cell", {1, 1}));
    Frame();
    // Three columns 170 wide, centred: the first column's centre at 100 + 15 + 25.
    struct Case {
        int index;
        Vector2 center;
    } cases[] = {{0, {140, 230}}, {2, {260, 230}}, {3, {140, 185}}, {6, {140, 140}}};
    // Columns are 60 apart and rows 45. Cell 2 lies two columns on, at 140 + 120 = 260; cell 3
    // opens the second row at 230 - 45 = 185. Cell 6 is alone in the third row yet keeps the first
    // column's x: the alignment centres the block of columns, not each row.
    for (const Case& c : cases) ExpectPlaced(cells[static_cast<std::size_t>(c.index)], {c.center, {50, 40}});
    EXPECT_FLOAT_EQ(layout->PreferredHeight(), 3 * 40 + 2 * 5);
}

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSizeAndLayoutsSettleByThemselves) {
    auto* list = GameObject::Create("List", Root());
    RectTransform* listRect = Place(list, {200, 150}, {100, 10});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(4);
    list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* first = Child(list->GetTransform(), "first", {0, 0});
    first->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(20);
    // The immediate rebuild gives a result without a frame. The list started 10 high and takes the
    // 20 its only child prefers.
    LayoutRebuilder::ForceRebuildLayoutImmediate(listRect);
    EXPECT_FLOAT_EQ(listRect->GetRect().height, 20);

    auto* second = Child(list->GetTransform(), "second", {0, 0});
    second->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(30);
    // No rebuild is requested here: adding a child has to mark the layout as stale by itself, and
    // the next frame settles it at 20 + 4 + 30 = 54.
    Frame();
    EXPECT_FLOAT_EQ(listRect->GetRect().height, 54);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(listRect), 54);
}

TEST_F(LayoutTest, LayoutElementPriorityDecides) {
    RectTransform* rect = Child(Root(), "item", {0, 0});
    auto* low = Element(rect, 80, -1);
    auto* high = rect->GetGameObject()->AddComponent<LayoutElement>();
    // Two elements on one object compete. The higher priority wins although its width of 30 is the
    // smaller, and once it is disabled the value falls back to the other element's 80. The utility
    // reads the components directly, so no frame is needed between the changes.
    high->SetLayoutPriority(2);
    high->SetPreferredWidth(30);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 30);
    high->SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 80);
    low->SetMinWidth(120); // the preferred size never falls below the minimum
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 120);
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
    auto* frame = GameObject::Create("Frame", Root());
    Place(frame, {200, 150}, {200, 100});
    struct Case {
        AspectRatioFitter::AspectMode mode;
        float ratio;
        Vector2 size;
    } cases[] = {
        {AspectRatioFitter::AspectMode::FitInParent, 1, {100, 100}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, 1, {200, 200}},
        {AspectRatioFitter::AspectMode::FitInParent, 4, {200, 50}},
        {AspectRatioFitter::AspectMode::WidthControlsHeight, 2, {40, 20}},
    };
    // The parent is 200 x 100. Ratio 1 fits inside as 100 x 100 and envelops as 200 x 200; ratio 4
    // is limited by the width, 200 / 4 = 50. In the last case the picture keeps its own width of
    // 40 and gets 40 / 2 = 20 as height. The centre stays on the parent's in each case.
    for (const Case& c : cases) {
        auto* picture = Child(frame->GetTransform(), "picture", {40, 40});
        auto* fitter = picture->GetGameObject()->AddComponent<AspectRatioFitter>();
        fitter->SetAspectMode(c.mode);
        fitter->SetAspectRatio(c.ratio);
        LayoutRebuilder::ForceRebuildLayoutImmediate(picture);
        ExpectPlaced(picture, {{200, 150}, c.size});
        // Each case starts from a fresh 40 x 40 picture, so no size or mode carries over from the
        // one before.
        Object::DestroyImmediate(picture->GetGameObject());
    }
}

} // namespace
