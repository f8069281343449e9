/*
 * Turns one threshold verdict into two flags: at most one is true, and both are false while the
 * touch must still wait.
 */
#include "abilities/controllers/touch_instance.h"

namespace Veltra {

void TouchDistanceThresholdEvaluator::UpdateTimes(float time, float distance, bool& breakGrab, bool& accept) {
    using Studio::Brackwell::Hoistel::Data::GrabThresholdVerdict;
    const GrabThresholdVerdict verdict = _levels.Evaluate(time, distance);
    breakGrab = verdict == GrabThresholdVerdict::Broken;
    accept = verdict == GrabThresholdVerdict::Accepted;
}

} // namespace Veltra
