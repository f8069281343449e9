#pragma once

#include "core/patterns/scene_manager.h"
#include "engine/assets/addressables.h"
#include "engine/assets/animation_curve.h"

namespace Veltra {

// The tuning shared by every draggable 2D actor, and the game mode an area makes when none is
// current. One per scene, found through Instance() and never made on demand; readers that run
// often test Exists() first.
class GameSettings : public Patterns::SceneManager<GameSettings> {
public:
    // The game-mode template an area instantiates when no game mode is current.
    Engine::AssetReference defaultGameMode;
    // Degrees per second at which an actor turns toward its target rotation.
    float rotationAnimationSpeed = 720;
    // Scale units per second at which an actor's scale moves toward its target.
    float scaleAnimationSpeed = 2;
    // Applied to the target scale of a grabbed actor.
    float scaleFactor = 1.1f;
    // Height profile over 0..1 of a freshly planted actor's hop.
    Engine::AnimationCurve characterDropYCurve;
    // Seconds of that hop, and of an animated drop onto a point.
    float characterDropTime = 0.3f;
    // World units per second squared of a released actor's fall; read through FallTime.
    float fallingGravity = 200;
    // Easing of falls and animated drops.
    Engine::AnimationCurve fallingSpeedCurve;
    // Sorting layer ids: at rest, grabbed (and what a grabbed character or vehicle holds), and in
    // a selection tray (and what such an actor holds).
    int defaultLayer = 0;
    int grabbedLayer = 0;
    int selectionLayer = 0;

    // Seconds a fall over `distance` world units takes, sqrt(2 |d| / fallingGravity). A gravity
    // that is not above 0 is refused with an error and the default of 200 is used instead.
    float FallTime(float distance) const;

    static constexpr float kDefaultFallingGravity = 200;
};

} // namespace Veltra
