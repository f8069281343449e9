/*
 * Follows one finger through press, drag and release by polling the touch list on each update. A
 * new touch that hits the lane's object stores its finger id and start point, which the later
 * steps measure against. While the finger is down, its horizontal distance from that point becomes
 * a 0..1 amount that raises partial or complete slides. The release step has no position of its
 * own to read, so it decides from the last stored amount and direction.
 */
#include "ui/wheels/wheeled_ui_slider_lane.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "ui/wheels/wheeled_ui_rect_transform_item.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Veltra::UI {

void WheeledUISliderLane::OnUpdate() {
    // The order matters: a new touch is measured at distance 0 in the frame it begins, which
    // overwrites the amount left by the previous touch before the release step can read it.
    DetectStartTouch();
    HandleScrollIfTouched();
    DetectEndTouch();
    if (!_isBeingPressedOn) _hasMovedThisTouch = false;
}

void WheeledUISliderLane::DetectStartTouch() {
    // Further fingers are ignored until the tracked one lifts.
    if (_isBeingPressedOn) return;
    Engine::GraphicRaycaster* raycaster = InputRaycaster.Get();
    for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        if (touch.phase != Engine::TouchPhase::Began || !raycaster) continue;
        Engine::Debug::Log("[WheeledUISliderLane] Calling detect start touch, which will raycast");
        Engine::PointerEventData pointer(Engine::EventSystem::Current());
        pointer.pointerId = touch.fingerId;
        pointer.position = touch.position;
        std::vector<Engine::RaycastResult> hits;
        raycaster->Raycast(pointer, hits);
        // The lane may lie beneath other hit objects, so the whole list is searched.
        for (const Engine::RaycastResult& hit : hits) {
            Engine::GameObject* object = hit.gameObject.Get();
            if (!object) continue;
            Engine::Debug::Log(object->GetName());
            if (object != GetGameObject()) continue;
            _isBeingPressedOn = true;
            _fingerStartPosition = touch.position;
            _fingerStartId = touch.fingerId;
            return;
        }
    }
}

void WheeledUISliderLane::HandleScrollIfTouched() {
    if (!_isBeingPressedOn) return;
    for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        if (touch.fingerId != _fingerStartId) continue;
        const float dx = _fingerStartPosition.x - touch.position.x;
        // With a maximum of 100, 30 px gives 0.3 and 150 px is clamped to 1; a zero maximum gives
        // 0 instead of dividing by zero.
        const float amount =
            XDeltaForMaximumOutput == 0 ? 0.0f : std::clamp(std::abs(dx) / XDeltaForMaximumOutput, 0.0f, 1.0f);
        _lastChangePercentage = amount;
        if (amount >= XDeltaPercentageForSubmit) {
            _fingerStartPosition = touch.position;
            _hasMovedThisTouch = true;
            if (dx > 0)
                SlideToTheRightEvent.Invoke(RepresentedSlotId);
            else
                SlideToTheLeftEvent.Invoke(RepresentedSlotId);
            ResetPositionEvent.Invoke(RepresentedSlotId);
            // Without this, lifting the finger now would complete a second slide.
            _lastChangePercentage = 0;
        } else if (dx > 0) {
            PartialSlideToTheRightEvent.Invoke(RepresentedSlotId, amount);
            _goingRight = true;
        } else if (dx < 0) {
            PartialSlideToTheLeftEvent.Invoke(RepresentedSlotId, amount);
            _goingRight = false;
        }
        return;
    }
}

bool WheeledUISliderLane::FingerIsDown() const {
    // Presence in the list counts, whatever the phase, so a release is noticed once the finger's
    // entry is gone.
    for (int i = 0; i < Engine::Input::TouchCount(); ++i)
        if (Engine::Input::GetTouch(i).fingerId == _fingerStartId) return true;
    return false;
}

IWheeledUIItem* WheeledUISliderLane::ItemAt(Engine::Vector2 screenPoint) {
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (!events) return nullptr;
    Engine::PointerEventData pointer(events);
    pointer.position = screenPoint;
    std::vector<Engine::RaycastResult> hits;
    events->RaycastAll(pointer, hits);
    for (const Engine::RaycastResult& hit : hits)
        if (Engine::GameObject* object = hit.gameObject.Get())
            if (auto* item = object->GetComponentInParent<WheeledUIRectTransformItem>()) return item;
    return nullptr;
}

void WheeledUISliderLane::DetectEndTouch() {
    if (!_isBeingPressedOn || FingerIsDown()) return;
    // The copy keeps both events on one slot even if a listener changes the field.
    const int slot = RepresentedSlotId;
    if (_lastChangePercentage > XDeltaPercentageForCommit) {
        _hasMovedThisTouch = true;
        if (_goingRight)
            SlideToTheRightEvent.Invoke(slot);
        else
            SlideToTheLeftEvent.Invoke(slot);
        ResetPositionEvent.Invoke(slot);
    } else if (_hasMovedThisTouch) {
        // After a completed slide, a remaining 0.2 neither commits nor counts as a tap.
        ResetPositionEvent.Invoke(slot);
    } else if (IWheeledUIItem* item = ItemAt(_fingerStartPosition)) {
        DirectlyTappedOnItemEvent.Invoke(slot, *item);
    } else {
        ResetPositionEvent.Invoke(slot);
    }
    // Cleared after the events, so listeners still see the lane as pressed.
    _isBeingPressedOn = false;
    _hasMovedThisTouch = false;
    const double now = Engine::Time::TimeSinceStart();
    // Releases at 10.0, 10.4 and 11.2 raise this twice, since each one moves the window's end.
    if (now < _doubleClickWindow) onDoubleClicked.Invoke();
    _doubleClickWindow = now + doubleClickWindowDuration;
}

} // namespace Veltra::UI
