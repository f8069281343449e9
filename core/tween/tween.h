#pragma once

#include "core/tween/scale_funcs.h"

#include <functional>
#include <memory>

namespace Veltra::Tweening {

// One float animated from a start to an end value over `time` seconds of scaled game time,
// with an easing curve, an optional delay, repeats and a there-and-back mode. A tween runs from
// the moment it is made: the shared Tweener updates it once per frame, and its settings are
// read at the first update, in the next frame.
//   auto fade = Tween::Create();
//   fade->time = 0.5f;
//   fade->EaseType = ScaleFuncs::QuadraticEaseOut;
//   fade->OnUpdate = [image](Tween& t) { image->SetAlpha(t.Value()); };
// The Tweener keeps the tween alive until it completes or is cancelled. Callbacks receive the
// tween: capturing its own pointer in them would keep it alive for good.
class Tween {
    struct Passkey {};

public:
    using Callback = std::function<void(Tween&)>;

    // Makes the shared Tweener when there is none and registers the new tween with it.
    static std::shared_ptr<Tween> Create();
    explicit Tween(Passkey) {}

    ScaleFunc EaseType = ScaleFuncs::Linear;
    // The values animated when no range is set.
    float start = 0;
    float end = 1;
    // Seconds of one pass (there and back counts as one pass of twice this).
    float time = 0;
    // The values animated; taken from start and end when both are 0 at the first update.
    float rangeStart = 0;
    float rangeEnd = 0;
    // Seconds before the first pass (and before each repeat with delayOnLoop).
    float delay = 0;
    // Passes after the first; negative repeats for ever.
    int loopCount = 0;
    bool pingPong = false;
    bool delayOnLoop = false;
    Callback OnUpdate;
    // Once, after the last step; never for a cancelled tween.
    Callback OnComplete;

    // The Tweener's call, once per frame.
    void Update();
    float Value() const;
    // Seconds into the current pass; with pingPong, folded back on the way home.
    float CurrentTime() const;
    bool ShouldRemove() const { return _isCanceled || _isComplete; }
    // Stops the tween where it is, without OnComplete.
    void Cancel() { _isCanceled = true; }
    // Ends the current pass at the next update; repeats already under way still run.
    void Finish();

    // Progress of the pass, 0..1, before easing.
    float t() const { return _t; }
    float totalTime() const { return _totalTime; }
    float frameTime() const { return _frameTime; }
    float delayTime() const { return _delayTime; }
    int remainingLoops() const { return _remainingLoops; }
    bool initialized() const { return _initialized; }
    bool Paused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }
    bool IsComplete() const { return _isComplete; }
    bool IsCanceled() const { return _isCanceled; }
    void SetIsCanceled(bool canceled) { _isCanceled = canceled; }

private:
    void Initialize();
    void AdvanceTime(float deltaTime);
    void EndPassIfDue();
    // The time within the pass that the progress follows.
    float FoldedTime() const;

    float _t = 0;
    float _totalTime = 0;
    float _frameTime = 0;
    float _delayTime = 0;
    int _remainingLoops = 0;
    bool _initialized = false;
    bool _paused = false;
    bool _isComplete = false;
    bool _isCanceled = false;
};

} // namespace Veltra::Tweening
