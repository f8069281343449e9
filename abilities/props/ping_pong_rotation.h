#pragma once

// Wobbles its object about z between two angles, one swing each `duration` seconds of game
// time, while started; stopping puts back the rotation it had when the component started.
// StartRotation, StopRotation and ToggleRotation are bound in the editor.

#include "engine/core/component.h"
#include "engine/math/quaternion.h"

namespace Veltra::Abilities {

class PingPongRotation : public Engine::Component {
public:
    // Set in the editor.
    float minZRotation = -1; // degrees
    float maxZRotation = 1;  // degrees
    float duration = 0.3f;   // game seconds from one end to the other

    bool IsRotating() const { return isRotating; }

    void StartRotation();
    void StopRotation();
    void ToggleRotation();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool isRotating = false;
    float elapsedTime = 0;
    Engine::Quaternion originalRotation = Engine::Quaternion::Identity();
};

} // namespace Veltra::Abilities
