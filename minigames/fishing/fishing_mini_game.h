#pragma once

#include "engine/core/component.h"

#include <cstdint>

namespace Engine {
class GameObject;
class RectTransform;
} // namespace Engine

class BouncingSlider;

namespace FishingMinigame {

class BobbingMotion;
class CastZone;
class FishCelebration;
class ReelInFish;
class ShakeMotion;
class UILineRenderer;

// The fishing game: casting, hooking on the bouncing slider, reeling in, the landed fish's
// flight and the restart button. Missing the zone or running out of time goes back to casting.
class FishingMiniGame : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::RectTransform> lure;
    Engine::Weak<BobbingMotion> bobbingMotion;
    Engine::Weak<BouncingSlider> landHookSlider;
    Engine::Weak<Engine::GameObject> landHooktapIndicator;
    Engine::Weak<UILineRenderer> fishingLine;
    Engine::Weak<ReelInFish> reelInFish;
    Engine::Weak<ShakeMotion> shakingMotion;
    Engine::Weak<CastZone> castZone;
    Engine::Weak<Engine::GameObject> restartButton;
    Engine::Weak<FishCelebration> fishCelebration;

    // Back to casting; run when enabled and by the restart button.
    void Initialize();
    // Listens to the cast.
    void EnableLandHookSlider();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Wire();
    void OnHookLanded();
    void OnHookNotLanded();
    void OnReeledInFish();
    void OnFailedToReelFish();
    void ShowRestartButton();

    bool _wired = false;
    std::uint64_t _cast = 0, _hooked = 0, _missed = 0, _reeled = 0, _timedOut = 0, _celebrated = 0;
};

} // namespace FishingMinigame
