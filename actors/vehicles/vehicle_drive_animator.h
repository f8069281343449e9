#pragma once

// Bobs its object up and down along a landscape curve as the drive surface's texture scrolls:
// the curve over 0..1 is the height profile of one texture width of landscape, read at the
// fractional part of the surface's main-texture offset (its size; -3.25 reads at 0.25).

#include "engine/assets/animation_curve.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Engine {
class Renderer;
}

namespace Veltra {

class VehicleDriveAnimator : public Engine::Component {
public:
    // The renderer whose material's "_MainTex" offset scrolls; nothing moves while it is unset.
    Engine::Weak<Engine::Renderer> _driveSurface;
    // World units up over the texture's fraction; empty reads as 0.
    Engine::AnimationCurve _landscapeAnimationCurve;

    // Where the object stood at its first frame.
    Engine::Vector3 StartingPosition() const { return _startingPosition; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Engine::Vector3 _startingPosition{0, 0, 0};
};

} // namespace Veltra
