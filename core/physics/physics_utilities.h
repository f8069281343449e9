#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

#include <span>
#include <vector>

namespace Veltra::Utilities {

struct PhysicsUtilities {
    // Ray hits on the 3D colliders inside the cone from `position` along `direction`, `angle`
    // degrees either side of it and `distance` long. `workingBuffer` receives the colliders of the
    // broad overlap; at most results.size() hits are written. Returns how many were.
    static int ConeCastNonAlloc(const Engine::Vector3& position, float angle, const Engine::Vector3& direction,
                                std::span<Engine::RaycastHit> results, std::vector<Engine::Collider*>& workingBuffer,
                                float distance, int layerMask = Engine::LayerMask::Everything,
                                Engine::QueryTriggerInteraction queryTriggerInteraction =
                                    Engine::QueryTriggerInteraction::UseGlobal);
};

} // namespace Veltra::Utilities
