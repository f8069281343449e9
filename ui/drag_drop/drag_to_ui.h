#pragma once

// Lets a child drag a world actor onto a UI panel. When the actor's drag component is grabbed,
// a UI proxy (an `ObjectSettings` made from `uiDragObjectTemplate`) is made at the finger and
// carried by the UI drag and drop in the actor's place, while the actor is hidden. Dropped on
// a panel, the actor is released at the proxy's last pointer position and `onPlaced` is raised
// with this component as source and the panel as value; a failed drop (also one that destroys
// the proxy) shows the actor again and drags and releases it where the finger left the screen.

#include "engine/assets/game_event.h"
#include "engine/async/routine.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace Engine {
class ObjectTemplate;
class RectTransform;
} // namespace Engine

namespace Studio::Brackwell::Hoistel {
namespace Components {
class Hoistel;
}
namespace Data::Abstractions {
class IGrabbedEventData;
}
} // namespace Studio::Brackwell::Hoistel

namespace Veltra::UI {

class ObjectSettings;
class PanelSettings;

class DragToUI : public Engine::Component {
public:
    // Set in the editor.
    Engine::Weak<Engine::RectTransform> uiDragParent;
    // Its root carries an `ObjectSettings`.
    Engine::Weak<Engine::ObjectTemplate> uiDragObjectTemplate;
    bool disableOnGrab = true;
    bool destroyOnPlace = false;
    Engine::Weak<Engine::ObjectGameEvent> onPlaced;

    ObjectSettings* UIDragObject() const { return _uiDragObject.Get(); }

    // The drag component's grabbed event.
    void OnDragBegin(const Studio::Brackwell::Hoistel::Data::Abstractions::IGrabbedEventData& data);
    void OnDropSucceeded(PanelSettings* panel);
    void OnDropFailed();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static Engine::Routine DelayedDisable(Engine::Weak<DragToUI> self);
    void MakeDropEvents();
    // Where the drop left the finger; forgets the proxy (destroying it unless it is going).
    Engine::Vector3 TakeReleasePosition(bool destroyProxy);
    void ShowAndDragTo(Engine::Vector3 at);

    Engine::Weak<ObjectSettings> _uiDragObject;
    Engine::Weak<Studio::Brackwell::Hoistel::Components::Hoistel> _hoistel;
    // The proxies' drop events, heard only here; made with the component, gone with it.
    Engine::Weak<Engine::ObjectGameEvent> _dropSucceeded;
    Engine::Weak<Engine::GameEvent<void>> _dropFailed;
    Engine::RoutineHandle _disable;
};

} // namespace Veltra::UI
