#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Sprite;

// Pictures drawn as SVG files, by name. Content registers each file's text under its name; the
// first Load of a name rasterises it at the run's pixels per world unit, keeps the sprite (and
// its texture) in the runtime's assets under that name, and hands the same sprite out for the
// rest of the run.
//     SvgPictures::Register("farm/chick", text);
//     renderer->SetSprite(SvgPictures::Load("farm/chick"));
// An SVG's root gives its size in hundredths of a world unit (width="180" is 1.8 units) and the
// origin of its viewBox is the sprite's pivot (viewBox="-90 -70 180 70": bottom centre); without
// a viewBox the pivot is the centre. The raster's resolution therefore changes no size on screen.
// A name never registered, text that is not a whole SVG, and one asking for more than MaxPixels
// are logged with the name and give the placeholder: a magenta and white checkerboard a world
// unit square, pivot in the centre.
struct SvgPictures {
    // One picture's pixels at most (4096 x 4096); larger asks are refused unrasterised.
    static constexpr std::int64_t MaxPixels = std::int64_t{4096} * 4096;
    // SVG units in one world unit.
    static constexpr float UnitsPerWorldUnit = 100.0f;

    // Replaces any text already registered under `name`; a picture already loaded keeps its pixels.
    static void Register(std::string_view name, std::string text);
    static bool IsRegistered(std::string_view name);
    // Every registered name, sorted.
    static std::vector<std::string> Names();

    // Pixels per world unit of pictures rasterised from now on: the camera's pixels per world
    // unit times the window's scale. Refused (with a warning) unless positive and finite;
    // 100 until set.
    static void SetPixelsPerUnit(float pixelsPerUnit);
    static float PixelsPerUnit();

    // The picture, rasterised on the first call of the run; the placeholder when it cannot be.
    static Sprite* Load(std::string_view name);
    // Whether `sprite` is the placeholder.
    static bool IsPlaceholder(const Sprite* sprite);
};

} // namespace Engine
