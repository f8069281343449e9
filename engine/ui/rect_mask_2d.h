#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace Engine {

class Camera;

// Clips everything below it, drawing and pointer hits alike, to its own rectangle; needs no graphic.
class RectMask2D : public Component {
public:
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;

protected:
    void OnCreate() override;
};

} // namespace Engine
