/*
 * Answers overlap questions by running the engine's query with a layer and trigger filter and
 * testing whether the hit count is above zero. Both overloads write into one vector held by a
 * runtime service, so its contents are good only until the next call and are not handed out.
 */
#include "core/physics/physics_2d_utils.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/contact_filter_2d.h"
#include "engine/physics/rigidbody_2d.h"

#include <vector>

namespace Veltra {

namespace {

struct OverlapBuffer final : Engine::RuntimeService {
    // Reserving up front means a query with up to BufferSize hits need not grow the vector.
    OverlapBuffer() { colliders.reserve(Physics2DUtils::BufferSize); }
    std::vector<Engine::Collider2D*> colliders;
};

Engine::ContactFilter2D FilterFor(Engine::LayerMask layerMask, bool overlapTriggers) {
    Engine::ContactFilter2D filter;
    filter.SetLayerMask(layerMask);
    filter.useTriggers = overlapTriggers;
    return filter;
}

std::vector<Engine::Collider2D*>& Buffer() { return Engine::Runtime::Service<OverlapBuffer>().colliders; }

} // namespace

bool Physics2DUtils::IsOverlapping(const Engine::Rigidbody2D* rigidbody, Engine::LayerMask layerMask,
                                   bool overlapTriggers) {
    // A missing or destroyed body touches nothing, and is turned away before the engine is asked.
    if (!rigidbody || rigidbody->IsDestroyed()) return false;
    return rigidbody->OverlapCollider(FilterFor(layerMask, overlapTriggers), Buffer()) > 0;
}

bool Physics2DUtils::IsOverlapping(const Engine::Collider2D* collider, Engine::LayerMask layerMask,
                                   bool overlapTriggers) {
    if (!collider || collider->IsDestroyed()) return false;
    return collider->OverlapCollider(FilterFor(layerMask, overlapTriggers), Buffer()) > 0;
}

} // namespace Veltra
