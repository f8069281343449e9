#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {

enum class Light2DType { Freeform, Sprite, Point, Global };

// A 2D light as data: its kind, colour and strength. Nothing is lit by it when drawing.
class Light2D : public Component {
public:
    Light2DType lightType = Light2DType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
};

} // namespace Engine
