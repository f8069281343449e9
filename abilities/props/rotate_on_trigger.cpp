/*
 * TriggerRotation stores the start and target rotations and OnUpdate plays the turn between them
 * by elapsed game time. At the end the state is cleared, so the next trigger starts from the
 * rotation reached.
 */
#include "abilities/props/rotate_on_trigger.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

#include <algorithm>

using namespace Engine;

namespace Veltra::Abilities {

void RotateOnTrigger::TriggerRotation() {
    if (isRotating) return;
    isRotating = true;
    elapsedTime = 0;
    initialRotation = GetTransform()->Rotation();
    targetRotation = Quaternion::Euler(0, 0, initialRotation.EulerAngles().z + rotationAngle);
}

void RotateOnTrigger::OnUpdate() {
    if (!isRotating) return;
    elapsedTime += Time::DeltaTime();
    const float t = duration > 0 ? std::clamp(elapsedTime / duration, 0.0f, 1.0f) : 1.0f;
    Transform* transform = GetTransform();
    transform->SetRotation(Quaternion::Lerp(initialRotation, targetRotation, t));
    Vector3 scale = transform->LocalScale();
    // Width goes from 1 to 0.5 and back: t 0.25 gives 0.75, 0.5 gives 0.5 and 0.75 gives 0.75.
    scale.x = t < 0.5f ? 1 - 0.5f * std::clamp(2 * t, 0.0f, 1.0f) : 0.5f + 0.5f * std::clamp(2 * (t - 0.5f), 0.0f, 1.0f);
    transform->SetLocalScale(scale);
    // isFlipped limits the mirroring to one per turn, even if a long frame jumps straight past the
    // middle.
    if (t >= 0.5f && !isFlipped) {
        if (SpriteRenderer* sprite = spriteRenderer.Get()) sprite->SetFlipY(!sprite->FlipY());
        isFlipped = true;
    }
    if (t >= 1) {
        isRotating = false;
        isFlipped = false;
        transform->SetLocalScale({1, 1, 1});
    }
}

} // namespace Veltra::Abilities
