#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_data.h"

#include <memory>
#include <vector>

namespace Engine {

class UIInputModule;

// Turns pointer input into UI events, once per frame in its frame hook: every touch (the mouse
// standing in as a touch included), else the mouse, then the scroll wheel, then navigation and
// submit from the input actions to the selected object. One serves the program: a second one
// enabled while another serves logs a warning and does nothing until it is the only one left.
class EventSystem : public Component {
public:
    // The one serving; none when there is none.
    static EventSystem* Current();

    // Pixels a pointer must travel from its press before a drag begins.
    int PixelDragThreshold() const { return _pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels);
    // Navigation and submit from the input actions.
    bool SendNavigationEvents() const { return _sendNavigationEvents; }
    void SetSendNavigationEvents(bool send) { _sendNavigationEvents = send; }

    GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    // Deselects the old object and selects the new one (none clears the selection).
    void SetSelectedGameObject(GameObject* object);
    void SetSelectedGameObject(GameObject* object, BaseEventData& eventData);
    // True while a selection change is sending its events.
    bool AlreadySelecting() const { return _selecting; }

    // Every raycaster's hits at the pointer's position, topmost first; `results` is cleared first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    // Whether the pointer is over a UI object: a finger id, or -1 for the mouse while it is not
    // standing in for a touch (standing in, it is finger 0).
    bool IsPointerOverGameObject(int pointerId = -1) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    PointerEventData& PointerData(int pointerId, bool& created);
    PointerEventData* FindPointer(int pointerId) const;
    void RemovePointer(int pointerId);
    void ProcessPointers();
    void ProcessPointer(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void ProcessScroll();
    void ProcessNavigation();
    // Ends every pointer as if lifted away from everything.
    void ReleaseAllPointers();
    void ReleasePointer(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
    void Raycast(PointerEventData& data);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& eventData);
    bool IsServing() const;

    int _pixelDragThreshold = 10;
    bool _sendNavigationEvents = true;
    Weak<GameObject> _selected;
    bool _selecting = false;
    bool _processing = false;
    bool _releaseRequested = false;
    std::vector<std::unique_ptr<PointerEventData>> _pointers;
    std::vector<std::unique_ptr<PointerEventData>> _spare;
    std::vector<int> _seen;
    std::vector<RaycastResult> _hits;
    Weak<UIInputModule> _module;
};

} // namespace Engine
