#pragma once

// Slider lanes over the wheels of a screen: each lane's events call the screen's operations
// of the same names with the lane's slot id, for as long as the screen lives.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic_raycaster.h"
#include "ui/wheels/wheeled_ui_slider_lane.h"

namespace Farmyard::Content {

// Gives the lane the raycaster of the canvas it is shown on; a template cannot name it, since a
// popup is placed under the scene's root canvas only when it is first shown.
class LaneOnItsCanvas : public Engine::Component {
protected:
    void OnEnable() override {
        auto* lane = GetComponent<Veltra::UI::WheeledUISliderLane>();
        if (lane && !lane->InputRaycaster) lane->InputRaycaster = GetComponentInParent<Engine::GraphicRaycaster>();
    }
};

template <typename S> void BindLane(Veltra::UI::WheeledUISliderLane* lane, S* screen) {
    lane->GetGameObject()->template AddComponent<LaneOnItsCanvas>();
    const Engine::Weak<S> to = screen;
    lane->PartialSlideToTheRightEvent.Add([to](int slot, float amount) {
        if (to) to->PartialSlideToTheRight(slot, amount);
    });
    lane->PartialSlideToTheLeftEvent.Add([to](int slot, float amount) {
        if (to) to->PartialSlideToTheLeft(slot, amount);
    });
    lane->SlideToTheRightEvent.Add([to](int slot) {
        if (to) to->CompleteSlideToTheRight(slot);
    });
    lane->SlideToTheLeftEvent.Add([to](int slot) {
        if (to) to->CompleteSlideToTheLeft(slot);
    });
    lane->DirectlyTappedOnItemEvent.Add([to](int slot, Veltra::UI::IWheeledUIItem& item) {
        if (to) to->SlideToSelectSpecificItem(slot, item);
    });
    lane->ResetPositionEvent.Add([to](int slot) {
        if (to) to->ResetSlidePosition(slot);
    });
}

} // namespace Farmyard::Content
