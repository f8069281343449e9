#pragma once

#include "engine/core/component.h"

namespace Engine {
class SpriteRenderer;
}

// A picture whose transparency breathes: it fades from `MinimumAlpha` up to `MaximumAlpha`,
// holds, fades back down and holds again, for ever. Durations in seconds of scaled game time.
class FadeTargetPicture : public Engine::Component {
public:
    enum class ImageState { MinimumHold = 0, GainAlpha = 1, MaximumHold = 2, LoseAlpha = 3 };

    // Set in the editor.
    float FadeDurationSeconds = 1;
    float HoldAtMaxDurationSeconds = 0;
    float HoldAtMinDurationSeconds = 0;
    float MaximumAlpha = 1;
    float MinimumAlpha = 0;

    Engine::SpriteRenderer* _renderer() const { return _rendererRef.Get(); }
    ImageState _curImageState() const { return _state; }
    // Seconds in the current state.
    float _curTime() const { return _time; }

    // As the engine does when it saves or copies the component: the picture starts fully
    // transparent.
    void OnSerialize();

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float DurationOf(ImageState state) const;
    float AlphaNow() const;

    Engine::Weak<Engine::SpriteRenderer> _rendererRef;
    ImageState _state = ImageState::GainAlpha;
    float _time = 0;
};
