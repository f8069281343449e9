#pragma once

// Lets a UI element take the release of a pointer pressed elsewhere: a pointer that enters it
// makes it the pointer's press target, so the release (and click) come to it.

#include "engine/core/component.h"
#include "engine/ui/event_interfaces.h"

namespace Veltra::UI {

class DroppableUI : public Engine::Component, public Engine::IPointerEnterHandler, public Engine::IPointerExitHandler {
public:
    bool _hasEntered = false;

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void OnDisable() override { _hasEntered = false; }
};

} // namespace Veltra::UI
