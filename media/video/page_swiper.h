#pragma once

// Turns a wide panel of pages laid side by side, one screen width apart, into a pager: a drag
// moves the panel with the finger; let go past `percentThreshold` of the screen's width it
// glides one page on (never past the first or last), else back.

#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/ui/event_interfaces.h"

namespace Veltra {

class PageSwiper : public Engine::Component, public Engine::IDragHandler, public Engine::IEndDragHandler {
public:
    // Where the panel rests, in screen units.
    Engine::Vector3 panelLocation;
    float percentThreshold = 0.2f;
    // Seconds of game time a glide takes.
    float easing = 0.5f;
    int totalPages = 1;
    // 1-based.
    int currentPage = 1;

    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    void OnStart() override;

private:
    static Engine::Routine SmoothMove(Engine::Weak<PageSwiper> self, Engine::Vector3 start, Engine::Vector3 end, float seconds);

    Engine::RoutineHandle _gliding;
};

} // namespace Veltra
