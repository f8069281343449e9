#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace Engine {
class Camera;
class RectTransform;
} // namespace Engine

namespace Veltra::UI {

// The HUD's edge rectangles: a held actor over one pans the camera (or scrolls a tray) that way.
class EdgePanningController : public Engine::Component {
public:
    enum PanningState : int { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // Set in the editor; a missing rectangle never counts.
    Engine::Weak<Engine::RectTransform> leftRect;
    Engine::Weak<Engine::RectTransform> topRect;
    Engine::Weak<Engine::RectTransform> rightRect;
    Engine::Weak<Engine::RectTransform> bottomRect;

    // The flags of the rectangles that hold the screen point (pixels); the left one counts only
    // when not moving right, the right one only when moving right.
    int GetPanningState(Engine::Vector2 screenPoint, bool movingRight) const;
    // The same, with the rectangles as `camera` sees them (a canvas drawn through a camera).
    int GetPanningState(const Engine::Camera* camera, Engine::Vector2 screenPoint, bool movingRight) const;
};

} // namespace Veltra::UI
