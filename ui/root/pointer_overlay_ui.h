#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_interfaces.h"

namespace Veltra::UI {

// Whether a pointer is over this UI object; never while the component is disabled.
class PointerOverlayUI : public Engine::Component, public Engine::IPointerEnterHandler, public Engine::IPointerExitHandler {
public:
    bool IsPointerOver = false;

    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

protected:
    void OnDisable() override { IsPointerOver = false; }
};

} // namespace Veltra::UI
