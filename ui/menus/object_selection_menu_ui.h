#pragma once

// The base of the showrooms: a layer over a play area whose tray lays the child's pawns out in
// a long row. The child swipes the camera along the row (the touch controller drags it and
// glides it on); on the release the selection snaps to the pawn the finger first touched, else
// to the pawn nearest where the camera comes to rest, and the camera slides there at
// CameraRecenteringSpeed. The selected pawn's id is kept in the active slot under MemoryKey:
//
//     "character_maker_memory.last_selected_character"   chunk "character_maker_memory",
//                                                          key "last_selected_character"
//
// Elements are 0 .. GetElementCount() - 1 in tray order at GetXPositionOfElement (world x, left
// to right); with ShowEmptySpot the index GetElementCount() is an empty spot after the last.

#include "engine/assets/wired_event.h"
#include "engine/math/vector3.h"
#include "ui/layers/layered_ui.h"

#include <string>

namespace Engine {
class Transform;
}

namespace Studio::Brackwell::Hoistel::Data {
class HoistelConfig;
}

namespace Veltra {
class Accessory;
class AreaCollection;
class ControllerCollection;
class DefaultTouchPlayerControllerState;
class Draggable2DPawn;
class MainCamera;
class MainCameraCollection;
class PlayArea;
} // namespace Veltra

namespace Veltra::UI {

class ObjectSelection;

class ObjectSelectionMenuUI : public LayeredUI {
public:
    // Set in the editor.
    Engine::Weak<Studio::Brackwell::Hoistel::Data::HoistelConfig> dragConfig;
    // The first active and enabled one must be a PlayArea.
    Engine::Weak<AreaCollection> areas;
    Engine::Weak<MainCameraCollection> mainCameras;
    // The first active and enabled one must be a PlayerController.
    Engine::Weak<ControllerCollection> controllers;
    // Placed above the selected element; optional.
    Engine::Weak<Engine::Transform> selectionArrow;
    Engine::Vector3 selectionArrowOffset{0, 0, 0};
    // World units per second.
    float CameraRecenteringSpeed = 1;
    // World units beyond the first and last element for the camera limits.
    float CameraLeftRightBuffer = 2;
    // Seconds within which a second release on the same element is a double tap.
    float doubleTapDetectionDuration = 0.5f;
    Engine::WiredEvent<> onSelectionDoubleTapped;

    int _currentSelection = 0;
    int _lastSelection = 0;
    Engine::Vector3 _targetPosition{0, 0, 0};
    // The tray pawn under the finger when the current camera drag began.
    Engine::Weak<Draggable2DPawn> lastPressedOnPawn;

    MainCamera* _mainCamera() const { return _camera.Get(); }
    PlayArea* activeArea() const { return _activeArea.Get(); }
    DefaultTouchPlayerControllerState* _activeControllerState() const { return _state.Get(); }
    bool _wasDragging() const { return _dragging; }
    bool _draggingAccessory() const { return _accessoryDragging; }
    float _lastAccessoryX() const { return _accessoryX; }
    // Game time until which a release on the unchanged element is a double tap.
    float DoubleTapWindow() const { return _doubleTapWindow; }

    void Activate(LayeredUIController* parent) override;

    virtual bool ShowEmptySpot() const { return _showEmptySpot; }
    virtual std::string MemoryKey() const { return _memoryKey; }
    virtual void SelectionDoubleTapped();
    // Chooses the selection after a release whose camera comes to rest at `endPositionX`.
    virtual void HandleReleased(float endPositionX);
    virtual void UpdateButtons(bool currentlyDragging);
    // Clamps the selection, aims the camera at it (there at once with `snapMove`), sets the
    // area's camera limits around the row and, with `rememberPosition`, stores its id.
    virtual void UpdateSelection(bool snapMove, bool rememberPosition);
    virtual void RememberCurrentPosition();
    virtual void RestoreRememberedPosition();
    virtual void UpdateHighlightsForSelection() {}
    virtual std::string GetIDOfElement(int /*elementIndex*/) { return {}; }
    virtual float GetXPositionOfElement(int elementIndex) = 0;
    // Without the empty spot.
    virtual int GetElementCount() = 0;
    virtual bool IsInSelection(Draggable2DPawn* pawn, int& index) = 0;

protected:
    void OnStart() override;
    void OnUpdate() override;

    // The string stored under MemoryKey in the active slot; empty when there is none.
    std::string ReadRemembered() const;

    // What both showrooms answer of their tray (none: nothing there).
    static float TrayXPosition(ObjectSelection* tray, int elementIndex);
    static int TrayCount(ObjectSelection* tray);
    static bool TrayHolds(ObjectSelection* tray, Draggable2DPawn* pawn, int& index);

private:
    // The controller state when every prerequisite holds, else none (with its message).
    DefaultTouchPlayerControllerState* CheckPrerequisites();
    void FollowAccessory(DefaultTouchPlayerControllerState& state);
    void FindPressedPawn();
    void MoveCameraTowardTarget();
    // The element whose half-way interval holds `end`; -1 when none does.
    int ElementNearest(int count, float end);

    bool _showEmptySpot = false;
    std::string _memoryKey;
    Engine::Weak<MainCamera> _camera;
    Engine::Weak<PlayArea> _activeArea;
    Engine::Weak<DefaultTouchPlayerControllerState> _state;
    bool _dragging = false;
    bool _accessoryDragging = false;
    float _accessoryX = 0;
    Engine::Weak<Accessory> _lastAcessory;
    // Survives later activations: the first release after creation is never a double tap.
    float _doubleTapWindow = 0;
};

} // namespace Veltra::UI
