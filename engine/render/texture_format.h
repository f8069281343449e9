#pragma once

namespace Engine {

// How a texture keeps its pixels; this engine's textures keep 8-bit RGBA.
enum class TextureFormat { RGBA32 };

} // namespace Engine
