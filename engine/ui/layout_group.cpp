/*
 * Gathers an object's layout children, totals what they ask for on each axis, then places them in
 * a row or column. CalculateLayoutInputHorizontal fills the child list that the later steps for
 * both axes read, so it must run first. CalcAlongAxis stores the group's totals for one axis, and
 * SetChildrenAlongAxis reads them back to divide the group's actual rectangle, so they must run in
 * that order with the same isVertical. Axis 0 is horizontal and axis 1 vertical.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/internal/layout_pass.h"
#include "engine/ui/layout_utility.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void LayoutGroup::OnCreate() { RectTransform::Ensure(GetGameObject()); }

RectTransform* LayoutGroup::GetRectTransform() const { return RectTransform::Ensure(GetGameObject()); }

// Nothing else in this class refills the list, so a child added or reordered afterwards is missed
// until the next horizontal calculation.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    const Transform* t = GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->GetGameObject();
        if (!child->ActiveInHierarchy() || internal::IgnoresLayout(child)) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) _rectChildren.push_back(rect);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalAlignment(_childAlignment) : VerticalAlignmentFromTop(_childAlignment);
}

// With 200 available, padding 10 on both sides, content 100 and alignment 0.5, the surplus is 80
// and the start is 10 + 40 = 50. Content that is too large makes the surplus negative, so any
// alignment above 0 moves the start back past the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float requiredSpace =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    const float availableSpace = GetRectTransform()->GetRect().Size()[axis];
    const float surplusSpace = availableSpace - requiredSpace;
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + surplusSpace * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position, float size) {
    if (!child) return;
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                         size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position) {
    if (!child) return;
    SetChildAlongAxis(child, axis, position, child->SizeDelta()[axis]);
}

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    // A non-finite spacing would spread into the totals and the child positions, so the old value
    // stays. Negative spacing is accepted and pulls children together.
    if (!std::isfinite(spacing)) {
        Debug::LogError(format("[LayoutGroup] spacing must be finite, got {}", spacing));
        return;
    }
    _spacing = spacing;
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    // An uncontrolled child counts with its current size as both minimum and preferred, so it
    // neither shrinks nor grows.
    if (!controlSize) {
        min = child->SizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // This applies to uncontrolled children too: their cell grows although they keep their own
    // size.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const Vector2 padding{static_cast<float>(Padding().Horizontal()), static_cast<float>(Padding().Vertical())};
    const float combinedPadding = padding[axis];
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True for the height of a row or the width of a column, where the children lie side by side
    // and the largest one decides instead of the sum.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = RectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added one spacing per child, one more than there are gaps. Minimums 50 and 30 with
    // spacing 10 and padding 20 give 120, then 110. An empty group added none and keeps just its
    // padding.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // SetChildrenAlongAxis interpolates between the two totals and relies on this order.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = GetRectTransform()->GetRect().Size()[axis];
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const auto& children = RectChildren();
    if (alongOtherAxis) {
        const float innerSize = size - padding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // With size 100 and padding 20, a child preferring 50 gets 50, or the full inner 80 if
            // it is flexible. A minimum of 90 wins over the inner size and runs into the padding.
            const float requiredSpace = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            const float startOffset = GetStartOffset(axis, requiredSpace);
            if (controlSize) {
                SetChildAlongAxis(child, axis, startOffset, requiredSpace);
            } else {
                const float offsetInCell = (requiredSpace - child->SizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxis(child, axis, startOffset + offsetInCell);
            }
        }
        return;
    }
    float position = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float itemFlexibleMultiplier = 0;
    const float surplusSpace = size - TotalPreferredSize(axis);
    // Spare space either moves the whole run by the alignment, when no child is flexible, or is
    // shared out. Size 300 with preferred 200 and total flexible 2 gives 50 per share. Padding is
    // subtracted for GetStartOffset because that adds it again.
    if (surplusSpace > 0) {
        if (TotalFlexibleSize(axis) == 0)
            position = GetStartOffset(axis, TotalPreferredSize(axis) - padding);
        else if (TotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplusSpace / TotalFlexibleSize(axis);
    }
    // Between the totals, children shrink evenly: size 150 with minimum 100 and preferred 200
    // gives 0.5, so a child asking 40 to 80 gets 60. Equal totals would divide by zero and stay at
    // 0. Below the minimum total, children keep their minimums and overflow.
    float minMaxLerp = 0;
    if (TotalMinSize(axis) != TotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, position, childSize);
        } else {
            // Aligns the unresized child inside its cell: a child of 50 in a cell of 80 at
            // alignment 0.5 moves by 15.
            const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, position + offsetInCell);
        }
        // Advances by the cell, not the child's own size, so expanded cells do not overlap.
        position += childSize + _spacing;
    }
}

} // namespace Engine
