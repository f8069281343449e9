#pragma once

// Engine-internal: drawing laid-out UI text with the UI font, for the UI's own sources only.

struct SDL_Surface;

namespace Engine::internal {

struct TextLayout;

// The laid-out text in a new RGBA surface of its size (the caller frees it), each line placed
// by `alignment` (0 left, 0.5 centred, 1 right); runs without a colour of their own take the
// given one. None for empty text or without the font.
SDL_Surface* RenderTextSurface(const TextLayout& layout, float alignment, unsigned char r, unsigned char g,
                               unsigned char b, unsigned char a);

} // namespace Engine::internal
