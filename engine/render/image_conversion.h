#pragma once

#include "engine/math/color.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class Texture2D;

// Pictures as file bytes and back.
struct ImageConversion {
    // The texture as the bytes of a JPG file; quality 1..100 (75 is usual). JPG keeps no alpha.
    // Empty, with an error, for a texture without pixels.
    static std::vector<std::uint8_t> EncodeToJPG(const Texture2D& texture, int quality = 75);
    // Replaces the texture's size and pixels with the picture in `data` (JPG, PNG and the other
    // formats the image loader reads). False, with an error and the texture unchanged, when
    // the bytes are not a picture we can read.
    static bool LoadImage(Texture2D& texture, std::span<const std::uint8_t> data);
};

namespace internal {
// Decodes a picture file's bytes into RGBA rows from the bottom up; false with `error` set.
bool DecodeImage(std::span<const std::uint8_t> data, int& width, int& height, std::vector<Color32>& pixels,
                 std::string& error);
} // namespace internal

} // namespace Engine
