/*
 * Moves a panel sideways with a drag and, on release, picks a resting place and glides there.
 * panelLocation is the shared anchor: OnStart takes it from the transform, OnDrag offsets from it
 * and OnEndDrag moves it by a screen width when the page changes.
 */
#include "media/video/page_swiper.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/screen.h"
#include "engine/ui/event_data.h"

#include <cmath>

namespace Veltra {

void PageSwiper::OnStart() { panelLocation = GetTransform()->Position(); }

// The offset is measured from the press point, not from the last event, so rounding does not build
// up over a long drag.
void PageSwiper::OnDrag(Engine::PointerEventData& eventData) {
    const float difference = eventData.pressPosition.x - eventData.position.x;
    GetTransform()->SetPosition(panelLocation - Engine::Vector3(difference, 0, 0));
}

void PageSwiper::OnEndDrag(Engine::PointerEventData& eventData) {
    const float width = static_cast<float>(Engine::Screen::Width());
    if (width <= 0) return;
    const float percentage = (eventData.pressPosition.x - eventData.position.x) / width;
    Engine::Vector3 target = panelLocation;
    // On a 1000 wide screen, a press at 800 released at 500 gives 0.3, which passes 0.2 and moves
    // the target 1000 to the left.
    if (std::fabs(percentage) >= percentThreshold) {
        if (percentage > 0 && currentPage < totalPages) {
            ++currentPage;
            target = target + Engine::Vector3(-width, 0, 0);
        } else if (percentage < 0 && currentPage > 1) {
            --currentPage;
            target = target + Engine::Vector3(width, 0, 0);
        }
    }
    // An earlier glide would go on writing the position and pull against the new one.
    if (_gliding.IsRunning()) Engine::StopRoutine(_gliding);
    _gliding = Engine::StartRoutine(this, SmoothMove(this, GetTransform()->Position(), target, easing));
    // Set at once, not when the glide ends, so the next drag counts from the new page.
    panelLocation = target;
}

Engine::Routine PageSwiper::SmoothMove(Engine::Weak<PageSwiper> self, Engine::Vector3 start, Engine::Vector3 end,
                                       float seconds) {
    float t = 0;
    // The time is advanced before the move and clamped, so the last step lands exactly on the end:
    // with 0.5 seconds and frames of 0.2, t runs 0.4, 0.8, 1.2, and the last counts as 1.
    while (t <= 1.0f) {
        // A glide of no length ends at its target at once.
        t += seconds > 0 ? Engine::Time::DeltaTime() / seconds : 2.0f;
        if (!self) co_return;
        const float eased = Engine::Mathf::SmoothStep(0, 1, Engine::Mathf::Clamp01(t));
        self->GetTransform()->SetPosition(Engine::Vector3::LerpUnclamped(start, end, eased));
        co_await Engine::NextFrame();
    }
}

} // namespace Veltra
