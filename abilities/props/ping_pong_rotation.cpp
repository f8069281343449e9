/*
 * Drives the z angle from elapsed game time while isRotating is set, leaving x and y as they are.
 * StopRotation puts back the whole rotation saved by OnStart.
 */
#include "abilities/props/ping_pong_rotation.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <cmath>

using namespace Engine;

namespace Veltra::Abilities {

void PingPongRotation::OnStart() { originalRotation = GetTransform()->Rotation(); }

void PingPongRotation::OnUpdate() {
    if (!isRotating) return;
    // With duration 0.3, a time of 0.15 gives p 0.5, 0.3 gives 1 and 0.45 gives 0.5 again.
    elapsedTime += Time::DeltaTime();
    // A triangle wave from 0 to 1 and back, period 2 x duration.
    const float p = duration > 0 ? 1 - std::abs(std::fmod(elapsedTime / duration, 2.0f) - 1) : 0;
    const Vector3 euler = GetTransform()->EulerAngles();
    GetTransform()->SetEulerAngles({euler.x, euler.y, minZRotation + (maxZRotation - minZRotation) * p});
}

void PingPongRotation::StartRotation() {
    isRotating = true;
    elapsedTime = 0;
}

void PingPongRotation::StopRotation() {
    isRotating = false;
    GetTransform()->SetRotation(originalRotation);
}

void PingPongRotation::ToggleRotation() {
    if (isRotating) StopRotation();
    else StartRotation();
}

} // namespace Veltra::Abilities
