/*
 * Makes a copy of a color with its alpha replaced and the other channels kept.
 */
#pragma once

#include "engine/math/color.h"

namespace Veltra::Colors {

struct ColorExtensions {
    static constexpr Engine::Color SetAlpha(const Engine::Color& color, float alpha) {
        return {color.r, color.g, color.b, alpha};
    }
};

} // namespace Veltra::Colors
