#pragma once

#include <deque>
#include <optional>

namespace Veltra {

// One remembered position of a drag: when (seconds of scaled game time since the scene loaded)
// and where (usually a horizontal screen or world coordinate).
struct RememberedPosition {
    float Time = 0;
    float Position = 0;
};

// The recent positions of a finger along one axis, so that a drag can end in a fling:
//   TouchPositionUtility fling;           // remembers the last 0.5 s
//   fling.AddPosition(touchX);            // every frame of the drag
//   float speed = fling.GetPositionDelta() / fling.SecondsToRemember();
// Clear it when a drag begins and when it ends.
class TouchPositionUtility {
public:
    TouchPositionUtility() = default;
    // Seconds, 0 or more; another value is refused with an error and 0.5 is kept.
    explicit TouchPositionUtility(float secondsToRemember);

    float SecondsToRemember() const { return _secondsToRemember; }
    void SetSecondsToRemember(float seconds);
    // The newest position that has aged out of the window; the first position until one has.
    const std::optional<float>& WayBackPosition() const { return _wayBackPosition; }
    void SetWayBackPosition(std::optional<float> position) { _wayBackPosition = position; }
    const std::optional<float>& CurrentPosition() const { return _currentPosition; }
    void SetCurrentPosition(std::optional<float> position) { _currentPosition = position; }
    // Oldest first.
    const std::deque<RememberedPosition>& RememberedPositions() const { return _rememberedPositions; }
    void SetRememberedPositions(std::deque<RememberedPosition> positions) {
        _rememberedPositions = std::move(positions);
    }

    void AddPosition(float position);
    // The distance covered over about the last SecondsToRemember (or since the first position);
    // 0 before any position.
    float GetPositionDelta() const;
    void Clear();

private:
    float _secondsToRemember = 0.5f;
    std::optional<float> _wayBackPosition;
    std::optional<float> _currentPosition;
    std::deque<RememberedPosition> _rememberedPositions;
};

} // namespace Veltra
