#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {
class SpriteRenderer;
}

namespace Veltra {

// Asks the sprite's material for an outline of a colour and a thickness (0 shows none) through
// the renderer's property block, after every frame's per-frame steps. The engine draws only a
// renderer's first material, so nothing shows the outline yet.
class VehicleOutline : public Engine::Component {
public:
    static constexpr const char* OutlineColorProperty = "_Outline_Color";
    static constexpr const char* OutlineThicknessProperty = "_Outline_Thickness";

    // The one on its own object when not set.
    Engine::Weak<Engine::SpriteRenderer> spriteRenderer;
    float _outlineThickness = 0;
    Engine::Color _outlineColor = Engine::Color::White();

    float OutlineThickness() const { return _outlineThickness; }
    void SetOutlineThickness(float thickness) { _outlineThickness = thickness; }
    Engine::Color OutlineColor() const { return _outlineColor; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
};

} // namespace Veltra
