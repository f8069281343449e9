#pragma once

// Tilts its owner toward the first actor it overlaps, one step per physics step: the nearer
// in x, the more upright (MinimumTiltAngle straight above, MaximumTiltAngle at
// MaximumXDistance or farther), leaning away from the target's side. With FlipToFace the
// owner also mirrors to face it; otherwise its meta particle system is moved to the target's
// side. Leaving every overlap, or cancelling, rotates it back. Runs until cancelled.

#include "abilities/character_abilities/overlap_2d_base_ability.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <optional>
#include <vector>

namespace Veltra {

class RotateOverlap2DAbility : public Overlap2DBaseAbility {
public:
    // Set in the editor.
    float MaximumTiltAngle = 60; // degrees
    float MinimumTiltAngle = 8;  // degrees
    float MaximumXDistance = 2;  // world units
    bool FlipToFace = false;

    // Degrees about z toward a target `targetX - ownerX` away.
    float TiltToward(float ownerX, float targetX) const;
    void AbilityCanceled() override;

protected:
    Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                     CharacterAbilityArgs args) override;

private:
    struct Side {
        Engine::Vector3 position;
        Engine::Quaternion rotation;
    };
    static Engine::Routine Tilt(Engine::Weak<RotateOverlap2DAbility> self);
    void Step();
    void PutParticles(const std::optional<Side>& side);

    std::vector<Engine::Weak<Base2DActor>> _lastOverlappedActors;
    // The meta particle system's place on the owner's left, and its mirror, once taken.
    std::optional<Side> _leftSide;
    std::optional<Side> _rightSide;
};

} // namespace Veltra
