#pragma once

// Turns its object over about z by `rotationAngle` degrees in `duration` seconds of game time
// when triggered (bound in the editor), narrowing to half its width and widening again; the
// optional sprite is mirrored half-way, when it shows its other side. A trigger during a
// turn is ignored.

#include "engine/core/component.h"
#include "engine/math/quaternion.h"

namespace Engine {
class SpriteRenderer;
}

namespace Veltra::Abilities {

class RotateOnTrigger : public Engine::Component {
public:
    // Set in the editor.
    float rotationAngle = 180; // degrees
    float duration = 1.5f;     // game seconds
    Engine::Weak<Engine::SpriteRenderer> spriteRenderer;

    bool IsRotating() const { return isRotating; }
    bool IsFlipped() const { return isFlipped; }

    void TriggerRotation();

protected:
    void OnUpdate() override;

private:
    bool isRotating = false;
    bool isFlipped = false;
    float elapsedTime = 0;
    Engine::Quaternion initialRotation = Engine::Quaternion::Identity();
    Engine::Quaternion targetRotation = Engine::Quaternion::Identity();
};

} // namespace Veltra::Abilities
