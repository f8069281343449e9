/*
 * Keeps a time window of positions in a queue and, beside it, the newest one that has left the
 * window, from which the delta is measured. Old positions are dropped only while a new one is
 * added, so between calls the delta stays the same however much time passes.
 */
#include "core/input/touch_position_utility.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <cmath>

namespace Veltra {

namespace {

// NaN and infinity are refused along with negative numbers, and the callers then keep the value
// they had.
bool ValidWindow(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return true;
    Engine::Debug::LogError(
        Engine::format("[TouchPositionUtility] {} is not a number of seconds to remember", seconds));
    return false;
}

} // namespace

TouchPositionUtility::TouchPositionUtility(float secondsToRemember) {
    if (ValidWindow(secondsToRemember)) _secondsToRemember = secondsToRemember;
}

void TouchPositionUtility::SetSecondsToRemember(float seconds) {
    if (ValidWindow(seconds)) _secondsToRemember = seconds;
}

void TouchPositionUtility::AddPosition(float position) {
    if (!_wayBackPosition) _wayBackPosition = position;
    _currentPosition = position;
    const float now = static_cast<float>(Engine::Time::TimeSinceLevelLoad());
    _rememberedPositions.push_back({now, position});
    // With 0.5 s, a position added at 1.0 leaves at 1.5. With 0 s the new position leaves at once,
    // which makes the delta 0.
    while (!_rememberedPositions.empty() && _rememberedPositions.front().Time <= now - _secondsToRemember) {
        _wayBackPosition = _rememberedPositions.front().Position;
        _rememberedPositions.pop_front();
    }
}

float TouchPositionUtility::GetPositionDelta() const {
    if (!_wayBackPosition) return 0.0f;
    // A way-back position set by hand without a current one gives 0.
    return _currentPosition.value_or(*_wayBackPosition) - *_wayBackPosition;
}

void TouchPositionUtility::Clear() {
    _wayBackPosition.reset();
    _currentPosition.reset();
    _rememberedPositions = {};
}

} // namespace Veltra
