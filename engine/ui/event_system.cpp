/*
 * Follows each touch or the mouse from frame to frame and turns what changed into enter, exit,
 * press, click, drag, scroll, move and submit events. OnUpdate runs pointers, then scroll, then
 * navigation; for one pointer the path is position, raycast, then press, hover and drag, all
 * reading and writing its PointerEventData record. Handlers run in the middle of these steps and
 * may destroy objects or disable the event system, so objects are held weakly and looked up again,
 * and activity is checked between steps. The selection is shared: a press may clear it, and
 * navigation sends to it.
 */
#include "engine/ui/event_system.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/ui_input_module.h"
#include "engine/render/camera.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/internal/ui_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine {

namespace {

constexpr double kMultiClickSeconds = 0.3;
// The sweep for vanished fingers skips negative ids, so the mouse record outlives frames in which
// no touch carries its id.
constexpr int kMousePointerId = -1;

// Finds the nearest shared ancestor, where an object counts as its own ancestor. Climbing from `a`
// makes the first match the deepest one: Panel/Button/Label against Panel/Icon gives Panel, and
// Button against its own child Label gives Button. Separate trees give null.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = x->ParentObject())
        for (GameObject* y = b; y; y = y->ParentObject())
            if (x == y) return x;
    return nullptr;
}

// Lengths are compared squared: (0.5, 0.3) gives 0.34, below 0.36, so None. A tie between the axes
// goes to the vertical one: (0.5, 0.5) is Up.
MoveDirection DetermineMoveDirection(Vector2 move) {
    constexpr float deadZone = 0.6f;
    if (move.SqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(move.x) > std::fabs(move.y)) return move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

// Reaching the threshold is enough: with 10 pixels, a travel of (6, 8) gives 100 >= 100 and starts
// the drag.
bool ShouldStartDrag(Vector2 pressPosition, Vector2 position, float threshold, bool useDragThreshold) {
    return !useDragThreshold || (pressPosition - position).SqrMagnitude() >= threshold * threshold;
}

// Between two raycasters' hits: the camera drawn later, then overlay canvases by sorting order;
// then the hit's own sorting order, drawing order and distance.
bool ComesFirst(const RaycastResult& a, const RaycastResult& b) {
    const BaseRaycaster* moduleA = a.module.Get();
    const BaseRaycaster* moduleB = b.module.Get();
    // Hits of one raycaster, or hits whose raycaster is gone, are ordered by their own values
    // alone.
    if (moduleA != moduleB && moduleA && moduleB) {
        const Camera* cameraA = moduleA->EventCamera();
        const Camera* cameraB = moduleB->EventCamera();
        if (cameraA && cameraB && cameraA->Depth() != cameraB->Depth()) return cameraA->Depth() > cameraB->Depth();
        if (moduleA->SortOrderPriority() != moduleB->SortOrderPriority())
            return moduleA->SortOrderPriority() > moduleB->SortOrderPriority();
        if (moduleA->RenderOrderPriority() != moduleB->RenderOrderPriority())
            return moduleA->RenderOrderPriority() > moduleB->RenderOrderPriority();
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    // Here the smaller value wins, unlike the keys above: nearer is in front. The index then
    // settles full ties in the raycaster's own order.
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

} // namespace

EventSystem* EventSystem::Current() {
    const internal::UISystem* system = internal::UISystem::Find();
    return system ? system->CurrentEventSystem() : nullptr;
}

void EventSystem::OnCreate() {
    // The navigation actions come through an input module beside it.
    if (!GetComponent<UIInputModule>()) GetGameObject()->AddComponent<UIInputModule>();
    _module = GetComponent<UIInputModule>();
    // Clearing a vector keeps its capacity, so frames with up to 16 hits reuse this storage.
    _hits.reserve(16);
    _seen.reserve(10);
}

void EventSystem::OnEnable() {
    auto* system = internal::UISystem::Get();
    if (!system) return;
    system->AddEventSystem(this);
    // One that is not serving stays registered. Its OnUpdate returns early until IsServing becomes
    // true.
    if (EventSystem* serving = system->CurrentEventSystem(); serving != this)
        Debug::LogWarning(format("[EventSystem] {} is already active; {} stays inactive while it is",
                                 serving->GetGameObject()->GetName(), GetGameObject()->GetName()));
}

void EventSystem::OnDisable() {
    // Read before RemoveEventSystem, which can change who is current.
    const bool serving = IsServing();
    // A handler can disable the event system while ProcessPointers is still looping over the
    // records. The release then waits for the end of OnUpdate.
    if (_processing)
        _releaseRequested = true;
    else
        ReleaseAllPointers();
    if (serving) SetSelectedGameObject(nullptr);
    if (auto* system = internal::UISystem::Find()) system->RemoveEventSystem(this);
}

bool EventSystem::IsServing() const { return Current() == this; }

void EventSystem::SetPixelDragThreshold(int pixels) {
    // ShouldStartDrag squares the threshold, so -10 would act like 10 there. Zero lets a drag
    // begin at the first movement.
    if (pixels < 0) {
        Debug::LogWarning(format("[EventSystem] drag threshold {} is raised to 0", pixels));
        pixels = 0;
    }
    _pixelDragThreshold = pixels;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    BaseEventData data(this);
    SetSelectedGameObject(object, data);
}

void EventSystem::SetSelectedGameObject(GameObject* object, BaseEventData& eventData) {
    // OnSelect and OnDeselect handlers cannot change the selection themselves: a nested call is
    // refused and the outer one goes on.
    if (_selecting) {
        Debug::LogError(format("[EventSystem] cannot select {} while a selection is being made",
                               object ? object->GetName() : std::string("nothing")));
        return;
    }
    // A destroyed selection reads as null, so clearing it afterwards sends nothing.
    if (object == _selected.Get()) return;
    _selecting = true;
    // OnDeselect runs while the old object is still the current selection; OnSelect runs when the
    // new one already is.
    ExecuteEvents::Execute(_selected.Get(), eventData, &IDeselectHandler::OnDeselect);
    _selected = object;
    ExecuteEvents::Execute(_selected.Get(), eventData, &ISelectHandler::OnSelect);
    _selecting = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    const internal::UISystem* system = internal::UISystem::Find();
    if (!system) return;
    const auto& raycasters = system->Raycasters();
    for (std::size_t i = 0; i < raycasters.size(); ++i)
        if (raycasters[i]->IsActiveAndEnabled()) raycasters[i]->Raycast(eventData, results);
    // Insertion keeps equal hits in raycaster order, allocates nothing, and stays in bounds
    // whatever a custom raycaster's priorities say.
    for (std::size_t i = 1; i < results.size(); ++i)
        for (std::size_t j = i; j > 0 && ComesFirst(results[j], results[j - 1]); --j)
            std::swap(results[j], results[j - 1]);
}

// Answers from the hover state of the last processing, without a new raycast. An unknown id gives
// false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = FindPointer(pointerId);
    return data && data->pointerEnter.Get() != nullptr;
}

// The records are held by unique_ptr, so a pointer or reference to one survives growth of
// _pointers.
PointerEventData* EventSystem::FindPointer(int pointerId) const {
    for (const auto& data : _pointers)
        if (data->pointerId == pointerId) return data.get();
    return nullptr;
}

// `created` tells the caller that the record has no earlier position to measure a movement from.
PointerEventData& EventSystem::PointerData(int pointerId, bool& created) {
    created = false;
    if (PointerEventData* existing = FindPointer(pointerId)) return *existing;
    created = true;
    std::unique_ptr<PointerEventData> data;
    if (!_spare.empty()) {
        data = std::move(_spare.back());
        _spare.pop_back();
        // The list is taken out before the record is overwritten with a fresh one and put back
        // after, so its allocated storage survives the reset.
        std::vector<Weak<GameObject>> hovered = std::move(data->hovered);
        hovered.clear();
        *data = PointerEventData(this);
        data->hovered = std::move(hovered);
    } else {
        data = std::make_unique<PointerEventData>(this);
        data->hovered.reserve(8);
    }
    data->pointerId = pointerId;
    _pointers.push_back(std::move(data));
    return *_pointers.back();
}

void EventSystem::RemovePointer(int pointerId) {
    for (std::size_t i = 0; i < _pointers.size(); ++i)
        if (_pointers[i]->pointerId == pointerId) {
            // Kept for the next finger, so that touches allocate nothing once warmed up.
            _spare.push_back(std::move(_pointers[i]));
            // The later records move down one place, which the sweep in ProcessPointers relies on.
            _pointers.erase(_pointers.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// Keeps just the topmost hit. _hits is scratch space shared by all pointers and is left empty.
void EventSystem::Raycast(PointerEventData& data) {
    RaycastAll(data, _hits);
    if (_hits.empty())
        data.pointerCurrentRaycast.Clear();
    else
        data.pointerCurrentRaycast = _hits.front();
    _hits.clear();
}

void EventSystem::OnUpdate() {
    // The module is held weakly; if it has gone, its replacement is picked up here.
    if (!_module) _module = GetComponent<UIInputModule>();
    if (!IsServing()) return;
    _processing = true;
    ProcessPointers();
    // A handler called by the step before may have disabled the event system, so each further step
    // asks again.
    if (IsActiveAndEnabled()) ProcessScroll();
    if (IsActiveAndEnabled()) ProcessNavigation();
    _processing = false;
    if (_releaseRequested) {
        _releaseRequested = false;
        ReleaseAllPointers();
    }
}

void EventSystem::ProcessPointers() {
    _seen.clear();
    const int touches = Input::TouchCount();
    for (int i = 0; i < touches && IsActiveAndEnabled(); ++i) {
        const Touch touch = Input::GetTouch(i);
        _seen.push_back(touch.fingerId);
        bool created = false;
        PointerEventData& data = PointerData(touch.fingerId, created);
        data.Reset();
        // A finger first seen in mid-touch, for instance because the event system was enabled
        // late, counts as pressed now.
        const bool pressed = created || touch.phase == TouchPhase::Began;
        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (created) data.position = touch.position;
        // Must come before the position is overwritten: a move from (100, 50) to (104, 47) gives
        // (4, -3). A press counts as no movement.
        data.delta = pressed ? Vector2::Zero() : touch.position - data.position;
        data.position = touch.position;
        data.button = InputButton::Left;
        // With no hit, the release below still sends OnPointerUp to the press handler, but finds
        // nothing to click or drop on.
        if (touch.phase == TouchPhase::Canceled)
            data.pointerCurrentRaycast.Clear();
        else
            Raycast(data);
        ProcessPointer(data, pressed, released, true);
    }
    // A finger that vanished without ending lets go of everything.
    for (std::size_t i = 0; i < _pointers.size() && IsActiveAndEnabled();) {
        PointerEventData& data = *_pointers[i];
        if (data.pointerId >= 0 && std::find(_seen.begin(), _seen.end(), data.pointerId) == _seen.end()) {
            data.pointerCurrentRaycast.Clear();
            ProcessPointer(data, false, true, true);
            // ProcessPointer has removed this record, so the next one now stands at the same
            // index.
            continue;
        }
        ++i;
    }
    // With any touch down the mouse is not followed, and a mouse that stands in for a touch has
    // already gone through the loop above.
    if (touches > 0 || Input::MouseAsTouch() || !IsActiveAndEnabled()) return;
    bool created = false;
    PointerEventData& mouse = PointerData(kMousePointerId, created);
    mouse.Reset();
    const Vector2 position = Input::MousePosition().Xy();
    if (created) mouse.position = position;
    mouse.delta = position - mouse.position;
    mouse.position = position;
    mouse.button = InputButton::Left;
    Raycast(mouse);
    ProcessPointer(mouse, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
}

void EventSystem::ProcessPointer(PointerEventData& data, bool pressed, bool released, bool isTouch) {
    const int id = data.pointerId;
    // A pointer that slid off something and let go in one frame leaves it first, while its
    // press still stands.
    if (released) ProcessMove(data);
    ProcessPress(data, pressed, released, isTouch);
    // A finger's record ends with its release. The mouse's stays, for hovering and for counting
    // repeated clicks.
    if (isTouch && released) {
        RemovePointer(id);
        return;
    }
    ProcessMove(data);
    ProcessDrag(data);
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch) {
    // Handlers may destroy what the pointer is over: look it up again after each of them.
    const auto overNow = [&data] { return data.pointerCurrentRaycast.gameObject.Get(); };
    // Press and release can both be true in one frame. The press block runs first, so a quick tap
    // still gives down, up and click.
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2::Zero();
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Done before OnPointerDown, so a handler that selects its object there keeps that
        // selection.
        DeselectIfSelectionChanged(overNow(), data);
        // A finger did not hover before it landed, so its enter events are sent here, ahead of the
        // down event.
        if (isTouch && data.pointerEnter.Get() != overNow()) {
            HandlePointerExitAndEnter(data, overNow());
            data.pointerEnter = overNow();
        }
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(overNow(), data, &IPointerDownHandler::OnPointerDown);
        // Without a down handler, the click handler becomes the press, so that the release can
        // match it.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overNow());
        const double now = Time::UnscaledTimeSinceStart();
        // The release moved the old press into LastPress, so the comparison must come before
        // SetPointerPress and the new clickTime. Mouse presses on one button at 5.0, 5.2 and 5.6 s
        // count 1, 2 and 1.
        if (newPressed && newPressed == data.LastPress())
            data.clickCount = now - data.clickTime < kMultiClickSeconds ? data.clickCount + 1 : 1;
        else
            data.clickCount = 1;
        data.SetPointerPress(newPressed);
        data.rawPointerPress = overNow();
        data.clickTime = now;
        // Only a candidate: the drag begins in ProcessDrag. The handler told next may clear
        // useDragThreshold, which was set again above for this press.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(overNow());
        ExecuteEvents::Execute(data.pointerDrag.Get(), data,
                               &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute(data.PointerPress(), data, &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overNow());
        // Both must be the same object. If a child took the down event and only its parent handles
        // clicks, they differ and no click is sent.
        if (clickHandler && clickHandler == data.PointerPress() && data.eligibleForClick)
            ExecuteEvents::Execute(clickHandler, data, &IPointerClickHandler::OnPointerClick);
        // The drop comes before OnEndDrag, while the dragged object is still set. OnDrop may
        // destroy that object, so it is tested again below.
        if (data.pointerDrag && data.dragging) ExecuteEvents::ExecuteHierarchy(overNow(), data, &IDropHandler::OnDrop);
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress.Reset();
        if (data.pointerDrag && data.dragging)
            ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
        data.dragging = false;
        data.pointerDrag.Reset();
        // A lifted finger is over nothing.
        if (isTouch) HandlePointerExitAndEnter(data, nullptr);
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    // Travel is measured from the press, not from the last frame, so slow movements add up.
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, static_cast<float>(_pixelDragThreshold),
                                          data.useDragThreshold)) {
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
        // What is dragged is not clicked.
        data.eligibleForClick = false;
    }
    if (!data.dragging) return;
    // When a press on a button turns into a drag of the list around it, the button gets its
    // OnPointerUp now and none at the release. If one object is both, it keeps the press, and the
    // cleared eligibleForClick prevents the click.
    if (data.PointerPress() != data.pointerDrag.Get()) {
        ExecuteEvents::Execute(data.PointerPress(), data, &IPointerUpHandler::OnPointerUp);
        data.SetPointerPress(nullptr);
        data.rawPointerPress.Reset();
    }
    // The frame that begins the drag also sends the first OnDrag.
    ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
    Weak<GameObject> target(newEnterTarget);
    // With nothing on one side there is no shared ancestor to spare, so everything still listed as
    // hovered is left.
    if (!target || !data.pointerEnter) {
        for (std::size_t i = 0; i < data.hovered.size(); ++i)
            ExecuteEvents::Execute(data.hovered[i].Get(), data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (!target) {
            data.pointerEnter.Reset();
            return;
        }
    }
    if (data.pointerEnter.Get() == target.Get()) return;
    // Shared ancestors stay entered: moving from Panel/A to Panel/B exits A and enters B without
    // touching Panel. Moving from a button to its own child only enters the child.
    const Weak<GameObject> commonRoot(FindCommonRoot(data.pointerEnter.Get(), target.Get()));
    for (Weak<GameObject> at = data.pointerEnter; GameObject* object = at.Get();) {
        if (object == commonRoot.Get()) break;
        // The parent is read first, because the handler may destroy or reparent the object.
        const Weak<GameObject> parent(object->ParentObject());
        ExecuteEvents::Execute(object, data, &IPointerExitHandler::OnPointerExit);
        std::erase_if(data.hovered, [object](const Weak<GameObject>& h) { return h.Get() == object || h.IsNone(); });
        at = parent;
    }
    // Set before the enter events, so their handlers already see the new target.
    data.pointerEnter = target;
    for (Weak<GameObject> at = target; GameObject* object = at.Get();) {
        if (object == commonRoot.Get()) break;
        const Weak<GameObject> parent(object->ParentObject());
        ExecuteEvents::Execute(object, data, &IPointerEnterHandler::OnPointerEnter);
        // Listed whether or not it has an enter handler, so the list covers the whole chain.
        data.hovered.emplace_back(object);
        at = parent;
    }
}

// A press on the selected object or on a child without a select handler keeps the selection; a
// press on empty space clears it. Nothing is selected here.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& eventData) {
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectHandler != _selected.Get()) SetSelectedGameObject(nullptr, eventData);
}

void EventSystem::ProcessScroll() {
    const Vector2 scroll = Input::MouseScrollDelta();
    if (scroll == Vector2::Zero()) return;
    bool created = false;
    PointerEventData& data = PointerData(kMousePointerId, created);
    const Vector2 position = Input::MousePosition().Xy();
    // ProcessPointers skips the mouse while touches are down, so its stored hit may belong to an
    // older position.
    if (!(data.position == position) || created) {
        data.position = position;
        Raycast(data);
    }
    data.scrollDelta = scroll;
    GameObject* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get());
    ExecuteEvents::ExecuteHierarchy(handler, data, &IScrollHandler::OnScroll);
    // Cleared at once, so IsScrolling holds only while the scroll event is being sent.
    data.scrollDelta = Vector2::Zero();
}

void EventSystem::ProcessNavigation() {
    const UIInputModule* module = _module.Get();
    if (!_sendNavigationEvents || !module || !_selected) return;
    bool used = false;
    const Vector2 move = module->NavigateDown();
    if (!(move == Vector2::Zero())) {
        AxisEventData axis(this);
        axis.moveVector = move;
        axis.moveDir = DetermineMoveDirection(move);
        if (axis.moveDir != MoveDirection::None) {
            ExecuteEvents::Execute(_selected.Get(), axis, &IMoveHandler::OnMove);
            used = axis.used;
        }
    }
    // A move handler that marks its event used suppresses submit for this frame. The selection is
    // tested again because that handler may have cleared it.
    if (!used && _selected && module->SubmitDown()) {
        BaseEventData data(this);
        ExecuteEvents::Execute(_selected.Get(), data, &ISubmitHandler::OnSubmit);
    }
}

void EventSystem::ReleasePointer(PointerEventData& data) {
    data.pointerCurrentRaycast.Clear();
    // Up and end-drag events are sent only if a press or drag is open. With the hit cleared, no
    // click or drop follows. Passing true for isTouch makes a mouse leave what it hovers too.
    ProcessPress(data, false, data.PointerPress() || data.pointerDrag, true);
    HandlePointerExitAndEnter(data, nullptr);
}

void EventSystem::ReleaseAllPointers() {
    // Handlers run in each round, so the list is read afresh instead of being iterated.
    while (!_pointers.empty()) {
        const int id = _pointers.back()->pointerId;
        ReleasePointer(*_pointers.back());
        RemovePointer(id);
    }
}

} // namespace Engine
