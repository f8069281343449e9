#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Engine {
class SpriteRenderer;
}

namespace Veltra {

// Fits whatever sprite a renderer shows into a fixed box, keeping its proportions, with its
// visual centre on the parent's origin plus an offset (a hundredth of a unit in front). Call
// ResizeSprite after changing the sprite; it also runs at start.
class SpriteResizer : public Engine::Component {
public:
    Engine::Weak<Engine::SpriteRenderer> spriteRenderer;
    // World units.
    Engine::Vector2 intendedSpriteSize{1, 1};
    Engine::Vector3 staticOffset;

    void ResizeSprite();
    void ResizeSprite(Engine::SpriteRenderer* renderer);
    void ResizeSprite(Engine::SpriteRenderer* renderer, Engine::Vector2 size);

protected:
    void OnStart() override;
};

} // namespace Veltra
