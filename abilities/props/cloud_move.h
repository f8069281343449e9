#pragma once

// A cloud that drifts to the right across the whole play area and starts again from the left
// edge with a new speed and height; its shadow (a child of the cloud, so it drifts along) gets a
// new height on the ground at each restart. Positions are in the cloud's parent space: a scaled
// parent fits the drift's fixed limits to a world of other units (none: world units).
//
//     clouds->cloud = cloudObject;   // with a sprite renderer
//     clouds->shadow = shadowObject; // optional
//     clouds->speed = 0.5f;          // until the first restart; 0 stays put

#include "engine/core/component.h"

namespace Veltra::Abilities {

class CloudMove : public Engine::Component {
public:
    // Units of the parent space a second.
    static constexpr float speedLowerBound = 0.3f;
    static constexpr float speedUpperBound = 1.0f;
    static constexpr float lowerBoundCloudLocationY = 4.3f;
    static constexpr float upperBoundCloudLocationY = 11.5f;
    static constexpr float lowerBoundShadowLocationY = -8.25f;
    static constexpr float upperBoundShadowLocationY = -18.0f;
    static constexpr float leftEdgeOfVisibleScreenX = -127.0f;
    static constexpr float rightEdgeOfVisibleScreenX = 112.0f;

    // Set in the editor.
    Engine::Weak<Engine::GameObject> cloud;
    Engine::Weak<Engine::GameObject> shadow;
    float speed = 0;

    // Half the cloud picture's width in the parent space, taken at start.
    float spriteDistanceToEdge = 0;

    // A new speed, the cloud at the left edge at a new height, the shadow at a new height.
    void Reset();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Engine::Weak<Engine::Transform> _cloudTransform;
    Engine::Weak<Engine::Transform> _shadowTransform;
};

} // namespace Veltra::Abilities
