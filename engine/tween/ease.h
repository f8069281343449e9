#pragma once

namespace Engine {

// How a tween's progress (0..1 in time) maps to progress in value. In curves start slowly,
// Out curves end slowly, InOut curves do both, switching half way. Back overshoots, Elastic
// springs, Bounce bounces. Shake swings to the end value and back, ending where it began.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    Shake,
};

// The eased value at `t`, which is clamped to 0..1. Every curve gives exactly 0 at 0 and,
// except Shake (0), exactly 1 at 1.
float EaseValue(Ease ease, float t);

} // namespace Engine
