/*
 * Advances a tween's clock and turns it into eased progress. An unpaused Update moves the clock,
 * ends the pass once its length is reached and only then derives _t, so the callbacks see this
 * frame's value. Initialize copies the delay, repeat count and pass length that the clock runs on.
 */
#include "core/tween/tween.h"

#include "core/tween/tweener.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"

#include <cmath>

namespace Veltra::Tweening {

using Engine::Mathf;

std::shared_ptr<Tween> Tween::Create() {
    auto tween = std::make_shared<Tween>(Passkey{});
    if (Tweener* shared = Tweener::Shared()) shared->Register(tween);
    return tween;
}

void Tween::Update() {
    if (!_initialized) Initialize();
    if (_paused || _isComplete || _isCanceled) return;
    AdvanceTime(Engine::Time::DeltaTime());
    EndPassIfDue();
    _t = time == 0.0f ? 0.0f : Mathf::Clamp01(FoldedTime() / time);
    if (OnUpdate) OnUpdate(*this);
    if (_isComplete && OnComplete) OnComplete(*this);
}

void Tween::Initialize() {
    if (rangeStart == 0.0f && rangeEnd == 0.0f) {
        rangeStart = start;
        rangeEnd = end;
    }
    _delayTime = delay;
    _remainingLoops = loopCount;
    _frameTime = pingPong ? 2.0f * time : time;
    _initialized = true;
}

void Tween::AdvanceTime(float deltaTime) {
    if (_delayTime > 0.0f) {
        _delayTime -= deltaTime;
        if (_delayTime <= 0.0f) {
            // The part of the frame after the delay already counts.
            _totalTime += std::abs(_delayTime);
            _delayTime = 0.0f;
        }
    } else {
        _totalTime += deltaTime;
    }
}

void Tween::EndPassIfDue() {
    if (_delayTime > 0.0f || _totalTime < _frameTime) return;
    // With loopCount 2 this test meets 2, 1 and 0, so three passes run; a negative count moves
    // away from 0.
    if (_remainingLoops == 0) {
        _isComplete = true;
        _totalTime = _frameTime;
        return;
    }
    --_remainingLoops;
    if (delayOnLoop && delay > 0.0f) {
        _totalTime = 0.0f;
        _delayTime = delay;
    } else {
        // Carries the overshoot into the next pass: with _frameTime 0.5 and _totalTime 0.6, it
        // starts at 0.1.
        const float wrapped =
            _frameTime > 0.0f ? _totalTime - _frameTime * std::floor(_totalTime / _frameTime) : 0.0f;
        _totalTime = Mathf::Clamp(wrapped, 0.0f, _frameTime);
    }
}

float Tween::FoldedTime() const {
    if (!pingPong) return _totalTime;
    const float there = 2.0f * time;
    if (!(there > 0.0f)) return 0.0f;
    const float c = Mathf::Clamp(_totalTime - there * std::floor(_totalTime / there), 0.0f, there);
    // With time 1, a clock of 0.5 gives 0.5, 1 gives 1 and 1.5 gives 0.5 again.
    return time - std::abs(c - time);
}

float Tween::Value() const { return rangeStart + (rangeEnd - rangeStart) * EaseType(_t); }

float Tween::CurrentTime() const { return FoldedTime(); }

void Tween::Finish() {
    // Matters only before the first update; later the repeats left are counted in _remainingLoops.
    loopCount = 0;
    _totalTime = _frameTime;
}

} // namespace Veltra::Tweening
