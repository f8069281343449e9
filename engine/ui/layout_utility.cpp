/*
 * Reduces the answers of an object's layout elements to one number per property and axis. The
 * public getters turn the axis into 0 or 1, and GetLayoutProperty scans the components once for
 * each property, so different components can supply the minimum and the preferred size.
 */
#include "engine/ui/layout_utility.h"

#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"

#include <climits>
#include <cmath>

namespace Engine {

namespace {

enum class Property { Min, Preferred, Flexible };

float Read(const ILayoutElement& element, Property property, int axis) {
    switch (property) {
    case Property::Min:
        return axis == 0 ? element.MinWidth() : element.MinHeight();
    case Property::Preferred:
        return axis == 0 ? element.PreferredWidth() : element.PreferredHeight();
    case Property::Flexible:
        return axis == 0 ? element.FlexibleWidth() : element.FlexibleHeight();
    }
    return -1;
}

float GetLayoutProperty(const RectTransform* rect, Property property, int axis) {
    if (!rect || !rect->GetGameObject()) return 0;
    float value = 0;
    int bestPriority = INT_MIN;
    for (const auto& component : rect->GetGameObject()->Components()) {
        const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (!element || !component->IsActiveAndEnabled()) continue;
        const int priority = element->LayoutPriority();
        // A lower priority than the best answer so far cannot win, whatever its size.
        if (priority < bestPriority) continue;
        const float candidate = Read(*element, property, axis);
        // A negative, NaN or infinite answer is dropped before its priority counts. If priority 1
        // says -1 and priority 0 says 40, the result is 40; if priority 1 says 0, that is a real
        // answer and wins.
        if (!(candidate >= 0) || !std::isfinite(candidate)) continue;
        if (priority > bestPriority) {
            value = candidate;
            bestPriority = priority;
        } else if (candidate > value) {
            value = candidate;
        }
    }
    return value;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return GetLayoutProperty(rect, Property::Min, axis != 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const int a = axis != 0;
    // A minimum of 100 with a preferred size of 60 gives 100, which keeps the range valid for
    // layout groups that interpolate between the two.
    const float min = GetLayoutProperty(rect, Property::Min, a);
    const float preferred = GetLayoutProperty(rect, Property::Preferred, a);
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return GetLayoutProperty(rect, Property::Flexible, axis != 0);
}

} // namespace Engine
