/*
 * Runs a cycle of four states on one timer and writes the alpha that state and time give into the
 * sprite renderer each frame. The update first moves the timer and, if due, the state, then
 * computes the alpha, so a change of state shows in the same frame.
 */
#include "ui/effects/fade_target_picture.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"

#include <algorithm>

namespace {
using State = FadeTargetPicture::ImageState;

State NextOf(State state) {
    switch (state) {
    case State::MinimumHold: return State::GainAlpha;
    case State::GainAlpha: return State::MaximumHold;
    case State::MaximumHold: return State::LoseAlpha;
    case State::LoseAlpha: return State::MinimumHold;
    }
    return State::GainAlpha;
}
} // namespace

// Each enabling begins a new fade up from MinimumAlpha, whatever state the cycle was left in.
void FadeTargetPicture::OnEnable() {
    _rendererRef = GetGameObject()->GetComponent<Engine::SpriteRenderer>();
    _state = State::GainAlpha;
    _time = 0;
}

void FadeTargetPicture::OnUpdate() {
    _time += Engine::Time::DeltaTime();
    // The comparison is strict and time is 0 on entry, so a hold of 0 seconds lasts one frame and
    // ends on the next; while scaled time stands still, no state ends.
    if (DurationOf(_state) < _time) {
        _state = NextOf(_state);
        // The surplus is dropped: a 1 s fade left at 1.02 s starts the next state at 0, not at
        // 0.02.
        _time = 0;
    }
    Engine::SpriteRenderer* renderer = _rendererRef.Get();
    if (!renderer) return;
    // The colour is read afresh each frame and only its alpha replaced, so a tint set elsewhere
    // survives.
    Engine::Color color = renderer->GetColor();
    color.a = AlphaNow();
    renderer->SetColor(color);
}

void FadeTargetPicture::OnSerialize() {
    if (!_rendererRef) _rendererRef = GetGameObject()->GetComponent<Engine::SpriteRenderer>();
    Engine::SpriteRenderer* renderer = _rendererRef.Get();
    if (!renderer) return;
    Engine::Color color = renderer->GetColor();
    color.a = 0;
    renderer->SetColor(color);
}

float FadeTargetPicture::DurationOf(State state) const {
    switch (state) {
    case State::MinimumHold: return HoldAtMinDurationSeconds;
    case State::MaximumHold: return HoldAtMaxDurationSeconds;
    case State::GainAlpha:
    case State::LoseAlpha: return FadeDurationSeconds;
    }
    return 0;
}

float FadeTargetPicture::AlphaNow() const {
    // A fade of no length still divides by a tenth of a second, so its one frame shows its start.
    const float fraction = std::clamp(_time / std::max(FadeDurationSeconds, 0.1f), 0.0f, 1.0f);
    switch (_state) {
    case State::MinimumHold: return MinimumAlpha;
    case State::MaximumHold: return MaximumAlpha;
    case State::GainAlpha: return MinimumAlpha + (MaximumAlpha - MinimumAlpha) * fraction;
    case State::LoseAlpha: return MaximumAlpha + (MinimumAlpha - MaximumAlpha) * fraction;
    }
    return MaximumAlpha;
}
