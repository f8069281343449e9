#pragma once

#include "engine/math/rect.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace Engine {

// Draws a texture (a picture, or what a camera or a video draws into) over its rectangle; a
// texture without pixels shows as a plain colour.
class RawImage : public Graphic {
public:
    Texture* GetTexture() const { return _texture.Get(); }
    void SetTexture(Texture* texture) { _texture = texture; }
    // The part of the texture shown, normalised (0, 0, 1, 1 is all of it).
    const Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const Rect& rect);

    // Sizes the rectangle to the texture's pixels times the uv rect.
    void SetNativeSize() override;

private:
    Weak<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

} // namespace Engine
