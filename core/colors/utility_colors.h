#pragma once

#include "engine/math/color.h"

namespace Veltra::Colors {

// White with less opacity, for fading whole pictures.
struct UtilityColors {
    static constexpr Engine::Color Alpha75{1, 1, 1, 0.75f};
    static constexpr Engine::Color Alpha50{1, 1, 1, 0.5f};
    static constexpr Engine::Color Alpha25{1, 1, 1, 0.25f};
};

} // namespace Veltra::Colors
