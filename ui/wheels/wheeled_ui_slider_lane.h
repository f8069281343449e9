#pragma once

// An invisible touch strip over one wheel: turns one finger's travel into events carrying the
// lane's slot id. Right and Left name the wheel's direction, not the finger's: a finger moving
// left shows the entry to the right and raises the Right events (Clockwise steps).
//
// With the defaults (100 px for amount 1, commit 0.5, submit 0.9): a finger 60 px left and
// lifted completes a slide on release; 40 px left and lifted is a tap at its starting point;
// 95 px left within one frame completes a slide while still down, and the start point moves to
// the finger, so a long drag completes one slide per 90 px. Every release opens a one-second
// window in which the next release is a double tap.

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace Engine {
class GraphicRaycaster;
}

namespace Veltra::UI {

class IWheeledUIItem;

class WheeledUISliderLane : public Engine::Component {
public:
    // Set in the editor. Finds what a new touch lands on; the lane's own object is a raycast target.
    Engine::Weak<Engine::GraphicRaycaster> InputRaycaster;
    // Complete slides: the finger moved left (Right) or right (Left).
    Engine::CallbackList<int> SlideToTheRightEvent;
    Engine::CallbackList<int> SlideToTheLeftEvent;
    // The finger left (Right) or right (Left) of its start point, by 0..1.
    Engine::CallbackList<int, float> PartialSlideToTheRightEvent;
    Engine::CallbackList<int, float> PartialSlideToTheLeftEvent;
    Engine::CallbackList<int, IWheeledUIItem&> DirectlyTappedOnItemEvent;
    // The slot's items should return to rest.
    Engine::CallbackList<int> ResetPositionEvent;
    // Screen pixels of horizontal travel that give the amount 1.
    float XDeltaForMaximumOutput = 100;
    // Above this amount a lifted finger completes the slide.
    float XDeltaPercentageForCommit = 0.5f;
    // At this amount the slide completes while the finger is still down.
    float XDeltaPercentageForSubmit = 0.9f;
    int RepresentedSlotId = 0;
    Engine::CallbackList<> onDoubleClicked;
    // Seconds of game time after a release in which the next release is a double tap.
    float doubleClickWindowDuration = 1;

    bool IsBeingPressedOn() const { return _isBeingPressedOn; }

protected:
    void OnUpdate() override;

private:
    void DetectStartTouch();
    void HandleScrollIfTouched();
    void DetectEndTouch();
    bool FingerIsDown() const;
    // The item under a screen point through every raycaster of the event system; none when none.
    static IWheeledUIItem* ItemAt(Engine::Vector2 screenPoint);

    bool _isBeingPressedOn = false;
    Engine::Vector2 _fingerStartPosition;
    int _fingerStartId = -1;
    bool _goingRight = true;
    float _lastChangePercentage = 0;
    bool _hasMovedThisTouch = false;
    double _doubleClickWindow = 0;
};

} // namespace Veltra::UI
