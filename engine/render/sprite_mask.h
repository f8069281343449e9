#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace Engine {

// Marks where sprites that are visible inside a mask show. It draws nothing itself; the drawer
// clips those sprites to the masks' screen rectangles.
class SpriteMask : public Renderer {
public:
    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    // Pixels of the sprite at or below this alpha do not count as inside.
    float AlphaCutoff() const { return _alphaCutoff; }
    void SetAlphaCutoff(float cutoff);

    Bounds GetLocalBounds() const override;
    bool Draws() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Weak<Sprite> _sprite;
    float _alphaCutoff = 0.2f;
};

} // namespace Engine
