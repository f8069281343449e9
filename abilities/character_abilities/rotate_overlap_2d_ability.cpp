/*
 * Drives a forced z rotation on the owner from the first live overlapped actor, once per physics
 * step. Each step compares against the overlap list kept from the step before, which tells it when
 * to undo the tilt and move the particles back. The particles' resting place is captured before
 * their first move and serves both as the left side and as the place to return to.
 */
#include "abilities/character_abilities/rotate_overlap_2d_ability.h"

#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

namespace Veltra {

// Blends linearly between the two angles and takes the sign from the side. With the defaults,
// owner x 0 and target x 1 give t = 0.5 and 8 + 52 * 0.5 = 34, so -34 degrees. Equal x gives +8. A
// maximum distance of zero or less uses the full angle, which avoids dividing by zero.
float RotateOverlap2DAbility::TiltToward(float ownerX, float targetX) const {
    const float sign = ownerX < targetX ? -1.0f : 1.0f;
    const float t = MaximumXDistance > 0 ? std::clamp(std::fabs(ownerX - targetX) / MaximumXDistance, 0.0f, 1.0f) : 1.0f;
    return sign * (MinimumTiltAngle + (MaximumTiltAngle - MinimumTiltAngle) * t);
}

Engine::Routine RotateOverlap2DAbility::RunActionAbility(Engine::Weak<CharacterAbilityManager>, CharacterAbilityArgs) {
    // Forgets the previous run's overlaps, so the first step does not undo a tilt this run never
    // made.
    _lastOverlappedActors.clear();
    return Tilt(this);
}

Engine::Routine RotateOverlap2DAbility::Tilt(Engine::Weak<RotateOverlap2DAbility> self) {
    while (self) {
        co_await Engine::WaitFixedStep();
        // The ability may have gone during the wait, so it is checked again before use.
        if (self) self->Step();
    }
}

void RotateOverlap2DAbility::Step() {
    Base2DActor* owner = Owner();
    if (!owner) return;
    // Returning here leaves the last list untouched, so a pending reset still happens once the
    // state allows it.
    if (!OwnStateAllows(owner)) return;
    const std::vector<Engine::Weak<Base2DActor>>& overlapped = GetOverlappedActors();
    Engine::ParticleSystem* particles = owner->MetaParticleSystem.Get();
    const Base2DActor* reference = nullptr;
    for (const Engine::Weak<Base2DActor>& actor : overlapped)
        if ((reference = actor.Get())) break;
    if (reference) {
        const float ownerX = owner->GetTransform()->Position().x;
        const float targetX = reference->GetTransform()->Position().x;
        owner->SetForcedZRotation(TiltToward(ownerX, targetX));
        if (FlipToFace) {
            const Engine::Vector3 scale = owner->GetTransform()->LocalScale();
            owner->GetTransform()->SetLocalScale({ownerX < targetX ? -1.0f : 1.0f, scale.y, scale.z});
        }
        if (particles) {
            if (!FlipToFace) {
                // Taken only once: a later reading could pick up the already moved place. Position
                // (0.3, 1, 0) mirrors to (-0.3, 1, 0). Negating x and w of the quaternion is the
                // same rotation as negating y and z, so a 30 degree turn about z becomes -30.
                if (!_leftSide) {
                    Engine::Transform* place = particles->GetTransform();
                    const Engine::Vector3 at = place->LocalPosition();
                    const Engine::Quaternion turn = place->LocalRotation();
                    _leftSide = Side{at, turn};
                    _rightSide = Side{{-at.x, at.y, at.z}, Engine::Quaternion(-turn.x, turn.y, turn.z, -turn.w)};
                }
                PutParticles(targetX > ownerX ? _rightSide : _leftSide);
            }
            if (owner->ToggleParticlesOnAction) particles->Play();
        }
    } else if (!_lastOverlappedActors.empty()) {
        owner->SetForcedZRotation(std::nullopt);
        // Does nothing with FlipToFace from the start, since no side was ever captured.
        PutParticles(_leftSide);
        if (particles && owner->ToggleParticlesOnAction) particles->Stop();
    }
    _lastOverlappedActors = overlapped;
}

void RotateOverlap2DAbility::PutParticles(const std::optional<Side>& side) {
    Base2DActor* owner = Owner();
    Engine::ParticleSystem* particles = owner ? owner->MetaParticleSystem.Get() : nullptr;
    if (!particles || !side) return;
    particles->GetTransform()->SetLocalPosition(side->position);
    particles->GetTransform()->SetLocalRotation(side->rotation);
}

void RotateOverlap2DAbility::AbilityCanceled() {
    if (Base2DActor* owner = Owner()) {
        Engine::ParticleSystem* particles = owner->MetaParticleSystem.Get();
        if (particles && owner->ToggleParticlesOnAction) particles->Stop();
        PutParticles(_leftSide);
        owner->SetForcedZRotation(std::nullopt);
    }
    Overlap2DBaseAbility::AbilityCanceled();
}

} // namespace Veltra
