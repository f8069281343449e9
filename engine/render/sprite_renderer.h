#pragma once

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace Engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Draws a sprite at the object's position, tinted by a colour, optionally mirrored.
class SpriteRenderer : public Renderer {
public:
    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    // Mirrors the picture about the pivot.
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    SpriteDrawMode DrawMode() const { return _drawMode; }
    // Switching away from Simple starts the size at the sprite's.
    void SetDrawMode(SpriteDrawMode mode);
    // World units; used when the draw mode is not Simple (the picture is stretched to it).
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

    SpriteMaskInteraction MaskInteraction() const { return _maskInteraction; }
    void SetMaskInteraction(SpriteMaskInteraction interaction) { _maskInteraction = interaction; }

    Bounds GetLocalBounds() const override;
    bool Draws() const override { return _sprite.Get() != nullptr; }

    // The drawn rectangle in the object's space, before mirroring: its lower-left corner and size.
    void LocalRect(Vector2& min, Vector2& size) const;

private:
    Weak<Sprite> _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vector2 _size;
    SpriteMaskInteraction _maskInteraction = SpriteMaskInteraction::None;
};

} // namespace Engine
