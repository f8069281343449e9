/*
 * Turns a fall distance into seconds, with a default for unusable gravity.
 */
#include "flow/settings/game_settings.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

#include <cmath>

namespace Veltra {

float GameSettings::FallTime(float distance) const {
    float gravity = fallingGravity;
    // Written as a negation so that NaN is caught too.
    if (!(gravity > 0) || !std::isfinite(gravity)) {
        Engine::Debug::LogError(Engine::format(
            "[GameSettings] a falling gravity of {} is not possible; falling with {}", gravity, kDefaultFallingGravity));
        gravity = kDefaultFallingGravity;
    }
    if (!std::isfinite(distance)) return 0;
    // A distance of 4 at gravity 200 gives sqrt(8 / 200) = 0.2 s.
    return std::sqrt(2 * std::abs(distance) / gravity);
}

} // namespace Veltra
