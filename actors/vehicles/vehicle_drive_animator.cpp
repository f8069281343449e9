/*
 * Sets its object's height every frame from a curve read at the fraction of the drive surface's
 * texture scroll.
 */
#include "actors/vehicles/vehicle_drive_animator.h"

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_offset.h"

#include <cmath>

namespace Veltra {

void VehicleDriveAnimator::OnStart() { _startingPosition = GetTransform()->Position(); }

void VehicleDriveAnimator::OnUpdate() {
    Engine::Renderer* surface = _driveSurface.Get();
    Engine::Material* material = surface ? surface->GetMaterial() : nullptr;
    if (!material) return;
    const float scrolled = std::abs(Engine::GetTextureOffset(*material, "_MainTex").x);
    const float height = _landscapeAnimationCurve.Evaluate(scrolled - std::trunc(scrolled));
    // Added to the starting height, not the current one, so the offsets do not add up; x and z
    // also return to their starting values.
    GetTransform()->SetPosition({_startingPosition.x, _startingPosition.y + height, _startingPosition.z});
}

} // namespace Veltra
