#pragma once

// The state the touch controller spends almost all play in. Each frame it reads the touches
// (the mouse where there is no touch screen) and, for a touch that began on a drag component,
// waits at the grab gate (0.3 s of real time held, or a move of 1 pixel), walks the grab
// thresholds and then grabs through the drag component and feeds it the pointer:
//
//     StartTouch         a record per finger; the draggable under it, non-trigger colliders first
//     gate, thresholds   Hoistel::StartTouch every frame; TryGrab + UpdateSelection(Held) on accept
//     grabbed            UpdateSelection(Held) every frame, edge panning near the screen's edges
//     EndTouch           lifted off the HUD's no-drop rectangles, UpdateSelection(Released)
//
// A touch on nothing grabbable, or one whose grab a threshold broke off the object, drags the
// camera within the play area's limits instead, and a fast swipe glides on after the finger
// lifts. Pointers are screen pixels (z 0), camera positions world units.
//
// Touches run the actors' interactions by the controller's tags: down at every touch start and
// pressed at a tap (on the actors under the finger, nearest first, stopping behind an actor
// that blocks those behind it), placed between a dropped actor and its target, released on
// every released actor. A modal one is handed to the modal state through the blackboard. A
// grabbed actor runs its dragging abilities until it is dropped or released.

#include "abilities/controllers/touch_instance.h"
#include "abilities/controllers/touch_player_controller_state.h"
#include "core/input/touch_position_utility.h"
#include "engine/assets/value_reference.h"
#include "engine/async/routine.h"
#include "engine/math/vector2.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Transform;
}

namespace Veltra {

class Accessory;
class BaseGameMode;
class Draggable2DObject;
class ActorInteraction;
class CharacterAbility;
struct CharacterAbilityData;
class PlayArea;
namespace Tags {
class Tag;
class TagQuery;
} // namespace Tags
namespace UI {
class EdgePanningController;
class LocationHUDUI;
} // namespace UI

class DefaultTouchPlayerControllerState
    : public Engine::AssetType<DefaultTouchPlayerControllerState, TouchPlayerControllerState> {
public:
    // Set in the editor.
    // Real seconds a still finger waits before the gate opens.
    float _dragStartDelay = 0.3f;
    // Screen pixels a finger moves to open the gate at once.
    float _dragStartDeadZone = 1;
    // Screen pixels a held actor moves sideways before edge panning starts.
    float _horizontalMoveBeforeDrag = 100;
    // World units per second of the edge pan (Menu time).
    float _cameraPanSpeed = 1;
    Engine::StringReference _modalInteractionStateID;
    Engine::Weak<Tags::Tag> _draggingAbilityTag;
    Engine::StringReference _normalInventoryButtonColorStateID;
    Engine::StringReference _draggingInventoryButtonColorStateID;
    // Layers of the selection trays' colliders.
    int _selectionLayer = 0;
    Engine::Weak<Tags::TagQuery> _inventoriableItemTagQuery;
    // Replaces the engine's pointer while set (scripted sequences).
    std::optional<Engine::Vector2> overrideMousePosition;
    // Seconds of camera positions the glide measures the swipe over.
    float shortTermSwipeMemoryInSeconds = 0.2f;
    // World units the camera must have moved in that window to glide.
    float dragDistanceMinimum = 1;
    // Seconds of glide per world unit.
    float kineticMotionSecondsPerMeterCoefficient = 0.03f;
    // Glide distance per world unit of the swipe.
    float kineticInputToOutputCoefficient = 2;

    // Camera x where the last camera drag comes to rest: the glide's clamped target, or the
    // camera's x at a touch end without glide.
    float KineticEndPositionPrediction = 0;
    TouchPositionUtility ShortTermSwipeMemory{0.2f};
    Engine::RoutineHandle KineticCameraMovementCoroutine;

    void Enter() override;
    void Exit(bool forceExit) override;
    void Update() override;

    virtual void StartTouch(int touchId, Engine::Vector3 position, bool setDraggableSelfUpdate);
    virtual void StartTouchOnActor(int touchId, Engine::Vector3 position, Actor* newActor);
    virtual void EndTouch(int touchId, Engine::Vector3 position, bool unsetDraggableSelfUpdate);
    virtual void UpdateCameraDrag();
    // `panningState`: EdgePanningController::PanningState flags; none only pulls the camera
    // back inside its limits.
    virtual void UpdateCameraPan(int panningState);
    // The inventory button's feedback for the held things: scale, colour state, pulse, arrow,
    // and the held thing's picture in place of the thing while it is over the button.
    virtual void UpdateInventoryButton();
    // Counts `object` into the game mode, after the storable things placed right on it (depth
    // first); what cannot be stored is released into the area instead. The caller destroys it.
    void StoreItemInInventory(Draggable2DObject* object, BaseGameMode* gameMode);
    // A draggable object whose tags match the storable query and whose inventory id is valid.
    bool IsStorable(Draggable2DObject* object) const;
    // Runs the interactions carrying `interactionTag` of the actors under the screen point;
    // nothing while actor interactions are blocked.
    virtual void TriggerInteractions(Engine::Vector3 position, Tags::Tag* interactionTag, bool touchIsOverSelection);
    // Puts the interaction and its target on the blackboard and enters the modal state.
    void RunModalInteraction(ActorInteraction* interaction, Actor* target);
    void OnActorSpawned(Actor* newActor) override;
    void OnGrabbed(Hoistel* source) override;
    void OnPlaced(Hoistel* source, Hoistel* target) override;
    void OnPlacedOnUI(Hoistel* source, UI::PanelSettings* target) override;
    void OnReleased(Hoistel* source) override;
    void RunActorAbility(Actor* actor, const CharacterAbilityData& abilityData);
    // Cancels every running dragging ability, whichever actor it was started for.
    void StopActorAbilities(Actor* actor);
    // The dragging abilities started and not yet stopped, with the actor each was started on.
    const std::vector<std::pair<Engine::Weak<CharacterAbility>, Engine::Weak<Actor>>>& RunningAbilities() const {
        return _runningAbilities;
    }

    // A finger with id 0 for scripted sequences.
    void MockStartTouch(float x, float y);
    void MockMoveTouch(float x, float y);
    void MockEndTouch();

    Engine::Vector2 MousePosition() const;
    // The draggable of the first record that has one, grabbed or not.
    Hoistel* HeldHoistel() const;
    bool IsDraggingObject() const;
    // A camera drag (not an object drag) is running.
    bool IsDragging() const { return _draggingCameraTouchId >= 0; }
    bool IsKineticCameraMotionPlaying() const { return KineticCameraMovementCoroutine.IsRunning(); }
    bool IsTouchOverSelection(Engine::Vector3 screenPosition, const Engine::Camera* camera);
    Accessory* DraggingAccessory() const { return _draggingAccessory.Get(); }
    // Keeps the visible view, not only the centre, inside for the viewport limit types.
    void AdjustCameraDimensions(Engine::Vector2& min, Engine::Vector2& max) const;
    void ClearKineticTouchPositionData() { ShortTermSwipeMemory.Clear(); }
    void RecordKineticTouchPosition(float x) { ShortTermSwipeMemory.AddPosition(x); }
    const std::vector<TouchInstance>& Touches() const { return _touches; }

private:
    // The glide, run on the controller: eases the camera out to `distance` further in x over
    // `time` seconds.
    static Engine::Routine KineticCameraMovement(Engine::Weak<DefaultTouchPlayerControllerState> self, float distance,
                                                 float time);

    void RefreshCaches();
    Engine::Transform* CameraTransform() const;
    void HandleTouchEvents();
    void UpdateGrab(TouchInstance& record);
    void UpdateEdgePanning(const TouchInstance& record);
    void LiftOffBlockedRects(Hoistel& draggable, Engine::Vector3& point);
    void EndCameraDrag();
    void SetTraysDragging();
    TouchInstance& GetTouchInstance(int fingerId);
    TouchInstance* TryGetTouchInstance(int fingerId);
    // The first drag component hit, non-trigger colliders first, not drop-only, and in a tray
    // when the touch is over one.
    Hoistel* FindDraggable(bool touchIsOverSelection);
    bool PointerOnObjectOf(const Hoistel& draggable, const Engine::Camera& camera);
    static float Now();
    // The drop test at a touch end: a storable object let go over the inventory button is
    // stored and destroyed; with no base game mode it stays where it was let go.
    void DropInInventory(Hoistel& draggable, Engine::Vector3 point);
    // The placed interactions of `placed` on `onto`; false once a modal one was handed off.
    bool RunPlacedInteractions(Actor* placed, Actor* onto);
    // A drop of `source` onto `onto`'s actor: the placed interactions both ways, then its
    // dragging abilities stop unless a modal one was handed off.
    void RunPlacedBothWays(Hoistel* source, Engine::Component* onto);

    std::vector<TouchInstance> _touches;
    int _draggingCameraTouchId = -1;
    Engine::Vector3 _startCameraPosition;
    Engine::Weak<Accessory> _draggingAccessory;
    Engine::Weak<UI::EdgePanningController> _panningController;
    Engine::Weak<UI::LocationHUDUI> _locationHUD;
    Engine::Weak<Engine::Camera> _mainCamera;
    Engine::Weak<PlayArea> _playArea;
    std::vector<std::pair<Engine::Weak<CharacterAbility>, Engine::Weak<Actor>>> _runningAbilities;
    // Actors under a touch, copied out of the shared hits: interactions may cast again.
    std::vector<Engine::Weak<Actor>> _touchedActors;
    // The held object hidden while its picture stands in for it over the inventory button.
    Engine::Weak<Draggable2DObject> _hiddenOverInventory;
};

} // namespace Veltra
