#pragma once

// Feeds a UI element's pointer presses and releases into its `ObjectSettings`: a finger by its
// id, the mouse by its primary button. Ignored while the element is moving by itself.

#include "engine/ui/event_trigger.h"

namespace Veltra::UI {

class ObjectSettings;

class ObjectEvents : public Engine::EventTrigger {
public:
    Engine::Weak<ObjectSettings> OS;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

protected:
    void OnStart() override;
};

} // namespace Veltra::UI
