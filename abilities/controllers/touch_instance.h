#pragma once

#include "actors/drag/hoistel_config.h"
#include "actors/drag/hoistel.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

#include <vector>

namespace Studio::Brackwell::Hoistel::Components {
class Hoistel;
}

namespace Veltra {

// One touch's walk through the drag configuration's grab thresholds, from its own copy.
class TouchDistanceThresholdEvaluator {
public:
    using GrabThreshold = Studio::Brackwell::Hoistel::Data::HoistelConfig::GrabThreshold;

    TouchDistanceThresholdEvaluator() : _levels({}) {}
    explicit TouchDistanceThresholdEvaluator(std::vector<GrabThreshold> thresholds) : _levels(std::move(thresholds)) {}

    // `time`: real seconds since the touch began; `distance`: screen pixels from where it began.
    // Breaking gives the grab up; accepting lets the drag component grab; neither waits.
    void UpdateTimes(float time, float distance, bool& breakGrab, bool& accept);
    int RemainingThresholds() const { return _levels.Remaining(); }

private:
    Studio::Brackwell::Hoistel::Data::GrabThresholdLevels _levels;
};

// What the touch state keeps of one finger; records are reused by finger id, never removed.
struct TouchInstance {
    // Screen pixels, z 0.
    Engine::Vector3 startPosition;
    Engine::Vector3 currentPosition;
    // Real seconds since start-up when the touch began.
    float startTime = 0;
    // True until the first drag frame after the grab.
    bool startDown = false;
    // The drag component the touch started on.
    Engine::Weak<Studio::Brackwell::Hoistel::Components::Hoistel> draggable;
    // The draggable was held at some time during the touch, so its end is no tap even when
    // something else (a UI picture's drop) let go of it first.
    bool grabbed = false;
    // From touch start to touch end.
    bool active = false;
    int id = 0;
    TouchDistanceThresholdEvaluator Evaluator;

    // The same touch without its draggable, and with no thresholds left to wait for.
    TouchInstance GetWithoutDraggable() const {
        TouchInstance copy = *this;
        copy.draggable = nullptr;
        copy.Evaluator = TouchDistanceThresholdEvaluator();
        return copy;
    }
};

} // namespace Veltra
