#pragma once

#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <vector>

namespace Engine {

class BaseRaycaster;
class Camera;
class EventSystem;
class GameObject;

// What every UI event carries. A handler that uses the event marks it so.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr);
    virtual ~BaseEventData() = default;

    bool used = false;
    void Use() { used = true; }
    void Reset() { used = false; }

    EventSystem* GetEventSystem() const { return _eventSystem.Get(); }
    GameObject* SelectedObject() const;
    void SetSelectedObject(GameObject* object);

private:
    Weak<EventSystem> _eventSystem;
};

// One hit of a raycast: the object, who found it, and where it sorts among the hits.
struct RaycastResult {
    Weak<GameObject> gameObject;
    Weak<BaseRaycaster> module;
    // World units from the event camera; 0 for overlay canvases.
    float distance = 0;
    // The hit's place in its raycaster's list.
    int index = 0;
    // Drawing order: higher is over lower.
    int depth = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector2 screenPosition;

    bool IsValid() const { return gameObject.Get() != nullptr; }
    void Clear() { *this = RaycastResult(); }
};

enum class InputButton { Left, Right, Middle };

// One pointer (a finger, or the mouse) as the event system follows it from frame to frame.
// Positions are screen pixels, origin bottom-left.
class PointerEventData : public BaseEventData {
public:
    explicit PointerEventData(EventSystem* eventSystem = nullptr);

    // The finger id; -1 for the mouse.
    int pointerId = -1;
    Vector2 position;
    // Movement since the last frame.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    InputButton button = InputButton::Left;

    // The object the pointer is over, and every object it has entered (that object and its parents).
    Weak<GameObject> pointerEnter;
    std::vector<Weak<GameObject>> hovered;
    // What a drag moves: the handler of drags found under the press.
    Weak<GameObject> pointerDrag;
    // The object hit at the press.
    Weak<GameObject> rawPointerPress;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    int clickCount = 0;
    // Unscaled game time of the last press, in seconds.
    double clickTime = 0;
    bool dragging = false;
    // Cleared by a potential-drag handler that wants drags to begin at the first movement.
    bool useDragThreshold = true;

    // The press handler: it receives the release, and the click when the release is over it.
    // Setting it keeps the previous one as LastPress.
    GameObject* PointerPress() const { return _pointerPress.Get(); }
    void SetPointerPress(GameObject* object);
    GameObject* LastPress() const { return _lastPress.Get(); }

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0.0f; }
    // The camera of the canvas that the pointer is over, and of the one it pressed on.
    Camera* EnterEventCamera() const;
    Camera* PressEventCamera() const;

private:
    Weak<GameObject> _pointerPress;
    Weak<GameObject> _lastPress;
};

enum class MoveDirection { Left, Up, Right, Down, None };

// A navigation step (arrow keys or a gamepad stick through the input actions).
class AxisEventData : public BaseEventData {
public:
    explicit AxisEventData(EventSystem* eventSystem = nullptr);

    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

} // namespace Engine
