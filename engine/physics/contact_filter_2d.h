#pragma once

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/physics/layers.h"

namespace Engine {

class Collider2D;
class GameObject;

// Which results a 2D query or contact test keeps. Each part applies only when its use flag is
// set; triggers are left out unless useTriggers is set.
struct ContactFilter2D {
    bool useTriggers = false;
    bool useLayerMask = false;
    bool useDepth = false;       // world z of the collider's object
    bool useNormalAngle = false; // degrees, 0 along +x, counter-clockwise
    LayerMask layerMask = LayerMask::Everything;
    float minDepth = -Mathf::Infinity;
    float maxDepth = Mathf::Infinity;
    float minNormalAngle = 0.0f;
    float maxNormalAngle = 359.9999f;

    // Keeps everything, triggers included.
    static ContactFilter2D NoFilter();

    ContactFilter2D& SetLayerMask(LayerMask mask);
    ContactFilter2D& ClearLayerMask();
    ContactFilter2D& SetDepth(float min, float max);
    ContactFilter2D& ClearDepth();
    ContactFilter2D& SetNormalAngle(float minDegrees, float maxDegrees);
    ContactFilter2D& ClearNormalAngle();

    // True when the filter leaves the item out.
    bool IsFilteringTrigger(const Collider2D* collider) const;
    bool IsFilteringLayerMask(const GameObject* object) const;
    bool IsFilteringDepth(const GameObject* object) const;
    bool IsFilteringNormalAngle(Vector2 normal) const;
};

} // namespace Engine
