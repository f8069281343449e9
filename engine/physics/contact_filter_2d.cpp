/*
 * Builds contact filters and answers, one criterion at a time, whether an item is to be left out.
 * The setters store a limit and raise its use flag together, and return the filter so that calls
 * can be chained. The tests return true for rejection, and a null collider or object is not
 * rejected.
 */
#include "engine/physics/contact_filter_2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"

#include <cmath>

namespace Engine {

ContactFilter2D ContactFilter2D::NoFilter() {
    ContactFilter2D filter;
    // The other use flags already default to false, so triggers are the one thing a default filter
    // would drop.
    filter.useTriggers = true;
    return filter;
}

ContactFilter2D& ContactFilter2D::SetLayerMask(LayerMask mask) {
    layerMask = mask;
    useLayerMask = true;
    return *this;
}

ContactFilter2D& ContactFilter2D::ClearLayerMask() {
    // The mask itself stays stored but has no effect while the flag is down.
    useLayerMask = false;
    return *this;
}

ContactFilter2D& ContactFilter2D::SetDepth(float min, float max) {
    minDepth = min;
    maxDepth = max;
    useDepth = true;
    return *this;
}

ContactFilter2D& ContactFilter2D::ClearDepth() {
    minDepth = -Mathf::Infinity;
    maxDepth = Mathf::Infinity;
    useDepth = false;
    return *this;
}

ContactFilter2D& ContactFilter2D::SetNormalAngle(float minDegrees, float maxDegrees) {
    minNormalAngle = minDegrees;
    maxNormalAngle = maxDegrees;
    useNormalAngle = true;
    return *this;
}

ContactFilter2D& ContactFilter2D::ClearNormalAngle() {
    minNormalAngle = 0.0f;
    maxNormalAngle = 359.9999f;
    useNormalAngle = false;
    return *this;
}

bool ContactFilter2D::IsFilteringTrigger(const Collider2D* collider) const {
    return !useTriggers && collider && collider->IsTrigger();
}

bool ContactFilter2D::IsFilteringLayerMask(const GameObject* object) const {
    return useLayerMask && object && !LayerMask::Contains(layerMask, object->GetLayer());
}

bool ContactFilter2D::IsFilteringDepth(const GameObject* object) const {
    if (!useDepth || !object) return false;
    const float z = object->GetTransform()->Position().z;
    // Either order of the limits means the same range.
    const float low = Mathf::Min(minDepth, maxDepth), high = Mathf::Max(minDepth, maxDepth);
    // Both limits are inclusive. Written as a negation so that a NaN depth is left out.
    return !(z >= low && z <= high);
}

bool ContactFilter2D::IsFilteringNormalAngle(Vector2 normal) const {
    if (!useNormalAngle) return false;
    // A zero normal has no direction to compare, so an active angle filter rejects it.
    if (normal.SqrMagnitude() <= 0.0f) return true;
    float angle = std::atan2(normal.y, normal.x) * Mathf::Rad2Deg;
    // atan2 gives -180 to 180 degrees; this moves the lower half up, so normal (0, -1) turns from
    // -90 into 270. A range of -100 to -80 still accepts it below, through 270 - 360 = -90.
    if (angle < 0.0f) angle += 360.0f;
    const float low = Mathf::Min(minNormalAngle, maxNormalAngle), high = Mathf::Max(minNormalAngle, maxNormalAngle);
    // Ranges may reach below 0 or past 360, so try the angle a turn either way.
    for (float candidate : {angle - 360.0f, angle, angle + 360.0f})
        if (candidate >= low && candidate <= high) return false;
    return true;
}

} // namespace Engine
