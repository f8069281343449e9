/*
 * Moves the cloud by speed every frame and, once its trailing edge is past the right limit, sends
 * it back through Reset. OnStart must run first, as it resolves the transforms and the half width
 * that both other methods use. Without a cloud they do nothing.
 */
#include "abilities/props/cloud_move.h"

#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>

using namespace Engine;

namespace Veltra::Abilities {

void CloudMove::OnStart() {
    _cloudTransform = cloud ? cloud->GetTransform() : nullptr;
    _shadowTransform = shadow ? shadow->GetTransform() : nullptr;
    const auto* picture = cloud ? cloud->GetComponent<SpriteRenderer>() : nullptr;
    if (!picture) return;
    float halfWidth = picture->GetBounds().extents.x;
    if (const Transform* parent = _cloudTransform->Parent()) {
        // Bounds are in world units, so 6 under a parent scaled by 2 becomes 3. The absolute value
        // keeps a mirrored parent from making the width negative.
        const float scale = std::fabs(parent->LossyScale().x);
        if (scale > 0) halfWidth /= scale;
    }
    spriteDistanceToEdge = halfWidth;
}

void CloudMove::OnUpdate() {
    Transform* moved = _cloudTransform.Get();
    if (!moved) return;
    Vector3 at = moved->LocalPosition();
    at.x += speed * Time::DeltaTime();
    moved->SetLocalPosition(at);
    if (at.x > spriteDistanceToEdge + rightEdgeOfVisibleScreenX) Reset();
}

void CloudMove::Reset() {
    Transform* moved = _cloudTransform.Get();
    if (!moved) return;
    speed = Random::Range(speedLowerBound, speedUpperBound);
    const Vector3 at = moved->LocalPosition();
    // The cloud moves before the shadow's position is read, so a child shadow already has its new
    // x and only its y is replaced.
    moved->SetLocalPosition({leftEdgeOfVisibleScreenX - spriteDistanceToEdge,
                             Random::Range(lowerBoundCloudLocationY, upperBoundCloudLocationY), at.z});
    Transform* ground = _shadowTransform.Get();
    if (!ground) return;
    // The shadow's height is in the cloud's parent space too.
    const Transform* space = moved->Parent();
    Vector3 shadowAt = space ? space->InverseTransformPoint(ground->Position()) : ground->Position();
    shadowAt.y = Random::Range(upperBoundShadowLocationY, lowerBoundShadowLocationY);
    ground->SetPosition(space ? space->TransformPoint(shadowAt) : shadowAt);
}

} // namespace Veltra::Abilities
