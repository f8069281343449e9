#pragma once

// A draggable element of the UI drag and drop. Pressed ("User" from a pointer, "AI" from a
// scripted drag) it lifts onto the manager's second canvas and follows the pointer; released
// it is dropped into the first panel under it that accepts it (snapped to the panel, switching
// places with or displacing its occupant, or piled on a multi-object panel), or the drop fails
// and it returns, stays where it was let go or is destroyed.
//
//     object->PointerDown("User", "", fingerId);  // follows that finger from now on
//     object->PointerUp();                          // the drop check at its position

#include "engine/assets/game_event.h"
#include "engine/async/routine.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

#include <string>
#include <vector>

namespace Engine {
class Camera;
class RectTransform;
class Transform;
} // namespace Engine

namespace Veltra::UI {

class PanelSettings;

class ObjectSettings : public Engine::Component {
public:
    static constexpr const char* kUserDrag = "User";
    static constexpr const char* kAIDrag = "AI";

    Engine::Weak<Engine::RectTransform> thisRT;
    Engine::Weak<Engine::Transform> thisParent;
    Engine::Vector3 CurrentPos;
    Engine::Vector3 MousePos;
    Engine::Vector3 FirstPos;
    Engine::Vector3 FirstScale{1, 1, 1};
    int FingerID = -1;
    bool PDown = false;
    bool CheckStatus = false;
    bool DefaultPanel = false;
    bool Dropped = false;
    bool OnReturning = false;
    float differenceX = 0;
    float differenceY = 0;
    std::string Id;

    // Set in the editor.
    bool UserControl = true;
    bool AIControl = true;
    bool DestroyOnFail = false;
    bool ReturnOnFail = true;
    bool ReturnSmoothly = false;
    float ReturnSpeed = 1;
    bool ScaleOnDrag = false;
    Engine::Vector3 DragScale{1, 1, 1};
    bool StayDroppedPos = false;
    bool ScaleOnDropped = false;
    Engine::Vector3 DropScale{1, 1, 1};
    bool LockObject = false;
    bool ReturnObject = false;
    bool ReplaceSmoothly = false;
    float ReplacementSpeed = 1;
    bool SwitchObjects = false;
    bool MoveSmoothly = false;
    float MovementSpeed = 1;
    bool FilterPanels = false;
    std::vector<std::string> AllowedPanels;
    Engine::Weak<Engine::GameEvent<void>> OnBeginDragging;
    Engine::Weak<Engine::GameEvent<void>> OnDropFailed;
    Engine::Weak<Engine::ObjectGameEvent> OnDropSucceeded;
    Engine::Weak<Engine::Camera> mainCamera;

    // Raised just before a failed drop destroys the element (`DestroyOnFail`), with the
    // element: whoever made it can still undo what the drag began.
    Engine::CallbackList<ObjectSettings*> onDestroyedOnFail;

    Engine::RectTransform* CachedRectTransform() const { return thisRT.Get(); }
    Engine::Vector3 MousePosition() const { return MousePos; }

    void PointerDown(const std::string& state, const std::string& panelId, int fingerId);
    void PointerUp() { PointerUpActions(); }
    void PointerUpActions();
    void SmoothMove(const std::string& state, Engine::RectTransform* target, Engine::Vector3 targetPosition,
                    float speed);
    void SetMousePos();
    Engine::Vector3 WorldPosition() const;
    void SetWorldPosition(Engine::Vector3 position);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void GetSceneObjects();
    void PointerDownActions(const std::string& state, const std::string& panelId);
    // Whether a placed element in panel `panelIndex` may be picked up.
    bool CanLeavePanel(int panelIndex) const;
    void BeginDragging(const std::string& state, const std::string& panelId);
    void DragObject();
    bool PointerHeld() const;
    void FollowPointer();
    void CheckObjectPos();
    bool PanelDropTools(int panelIndex);
    void DropActions(int panelIndex);
    void SetPrevPanelId();
    bool ObjectsSwitching(int panelIndex);
    void ObjectsReplacement(int panelIndex);
    void SavePosition(Engine::Vector3 position) const;
    static Engine::Routine SmoothMoveRoutine(Engine::Weak<ObjectSettings> self, std::string state,
                                             Engine::Weak<Engine::RectTransform> target, Engine::Vector3 targetPosition,
                                             float speed);
};

} // namespace Veltra::UI
