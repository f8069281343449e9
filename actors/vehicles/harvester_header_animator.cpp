/*
 * Sets a rotator's slow rate from a vehicle's facing at each update: the speed times the
 * direction, negated, so a speed of 90 gives -90 for direction 1 and 90 for direction -1.
 */
#include "actors/vehicles/harvester_header_animator.h"

#include "actors/vehicles/vehicle.h"
#include "engine/tween/rotate_around_axis.h"

using Engine::RotateAroundAxis;

namespace Veltra {

void HarvesterHeaderAnimator::OnEnable() {
    if (RotateAroundAxis* rotator = RotatingObject.Get()) rotator->SetSpeed(RotateAroundAxis::RotationSpeed::Slow);
}

void HarvesterHeaderAnimator::OnUpdate() {
    // With the vehicle gone, the direction last read stays in use.
    if (const Vehicle* harvester = vehicle.Get()) _direction = static_cast<float>(harvester->Direction());
    if (RotateAroundAxis* rotator = RotatingObject.Get()) rotator->SetSlowRotationRate(-(speed * _direction));
}

void HarvesterHeaderAnimator::OnDisable() {
    if (RotateAroundAxis* rotator = RotatingObject.Get()) rotator->SetSpeed(RotateAroundAxis::RotationSpeed::Stopped);
}

} // namespace Veltra
