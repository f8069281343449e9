#pragma once

// The three stages of the fishing game: casting on the water, setting the hook on a bouncing
// slider, and reeling in against the clock. A press is the primary pointer (first finger or
// left mouse button) going down anywhere in this frame.

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/ui/event_interfaces.h"

#include <vector>

namespace Engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Transform;
} // namespace Engine

namespace FishingMinigame {

// The water: a click on it while it accepts casts drops the lure there.
class CastZone : public Engine::Component, public Engine::IPointerClickHandler {
public:
    // Set in the editor.
    Engine::Weak<Engine::RectTransform> lure;
    Engine::Weak<Engine::GameObject> tapIndicator;
    // The nearest canvas among the parents, found at creation.
    Engine::Weak<Engine::Canvas> canvas;
    bool acceptingCasts = false;
    Engine::CallbackList<> onLureCast;

    // Shows the zone and its tap hint, hides the lure and accepts a cast.
    void SetReadyForCast();
    void OnPointerClick(Engine::PointerEventData& eventData) override;

protected:
    void OnCreate() override;
};

} // namespace FishingMinigame

// A slider whose value bounces between its ends; a press inside the highlighted zone succeeds.
class BouncingSlider : public Engine::Component {
public:
    // Set in the editor. The slider runs from top (its minimum) to bottom.
    Engine::Weak<Engine::Slider> slider;
    Engine::Weak<Engine::RectTransform> successZone;
    float minBounceSpeed = 10, maxBounceSpeed = 30; // slider units per second
    int minZoneHeight = 10, maxZoneHeight = 30;     // slider units, upper bound excluded

    float bounceSpeed = 1;
    int successZoneHeight = 20;
    bool isIncreasing = true;
    float successZoneMin = 0, successZoneMax = 0;
    Engine::CallbackList<> onSuccess, onFailed;

    // Draws the speed and the zone; the value and direction carry over. A zone taller than
    // the slider's range is cut to it, with a warning.
    void Initialize();
    bool IsInSuccessZone() const;
    void CheckSuccess();

protected:
    void OnUpdate() override;
};

namespace FishingMinigame {

// Taps reel the fish in before the time runs out; a jumping bonus button is worth `tapBonus`.
class ReelInFish : public Engine::Component {
public:
    // Set in the editor. The stage's own object is the progress slider's.
    Engine::Weak<Engine::Slider> progressSlider;
    Engine::Weak<Engine::GameObject> tapIndicator;
    float minReelTime = 5, maxReelTime = 8; // seconds, both ends possible
    Engine::Weak<Engine::Image> timerImage;
    int minTaps = 10, maxTaps = 20;         // upper bound excluded
    int tapBonus = 5;
    Engine::Weak<Engine::Button> bonusButton;
    std::vector<Engine::Weak<Engine::Transform>> bonusLocations;

    float startReelTime = 0, reelTime = 0;
    int tapsNeeded = 0, currentTaps = 0;
    Engine::CallbackList<> onSuccess, onFail;
    // The fraction of the taps done, after every increment.
    Engine::CallbackList<float> onUpdateProgress;

    // A goal drawn as 0 taps (bad bounds) is raised to 1, with a warning.
    void StartReeling();
    void CleanUp();
    void BonusClick();

protected:
    void OnUpdate() override;

private:
    void AddTaps(int taps);
    void MoveBonusButton();

    std::uint64_t _bonusToken = 0;
    Engine::Weak<Engine::Button> _listened;
};

} // namespace FishingMinigame
