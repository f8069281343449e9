/*
 * Runs the selection of a pawn in a row: it watches the touch controller's state each frame, turns
 * the end of a drag into a chosen index and moves the camera there. OnUpdate compares that state
 * with its own flags to find where drags begin and end, and passes releases to HandleReleased.
 * That picks an index and calls UpdateSelection, which sets _targetPosition, the camera limits,
 * the arrow and the stored id. Later frames slide the camera to _targetPosition. Activate must run
 * first, since it finds the camera and the area; the child supplies the elements' positions, ids
 * and count.
 */
#include "ui/menus/object_selection_menu_ui.h"

#include "abilities/controllers/controller_collection.h"
#include "abilities/controllers/controller_state_machine.h"
#include "abilities/controllers/default_touch_player_controller_state.h"
#include "abilities/controllers/player_controller.h"
#include "actors/accessories/accessory.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel_config.h"
#include "actors/draggable_2d_pawn.h"
#include "core/state_machines/state.h"
#include "core/time/time_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/play_area.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "ui/selection/object_selection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Veltra::UI {

using Engine::Debug;

namespace {

// An accessory dragged this close to the camera's centre leaves the camera still.
constexpr float kAccessoryFollowDistance = 5.5f;

float GameTime() { return static_cast<float>(Engine::Time::TimeSinceStart()); }

// The chunk and key a dotted path names in the active slot; false without a save manager or
// slot, or for a path the storage refuses.
bool ResolveMemory(const std::string& path, std::shared_ptr<StorageChunk>& chunk, std::string& key) {
    // An empty path is refused before the save system is touched, so a menu without a memory key
    // neither reads nor stores a selection.
    if (path.empty() || !SaveManager::Exists()) return false;
    const SaveSlotRef slot = SaveSlotRef::Active();
    if (!slot || !slot->Storage()) return false;
    return slot->Storage()->TryGetChunkFromPath(path, chunk, key) && chunk;
}

} // namespace

void ObjectSelectionMenuUI::OnStart() { Studio::Brackwell::Hoistel::Data::HoistelConfig::Init(dragConfig.Get()); }

void ObjectSelectionMenuUI::Activate(LayeredUIController* parent) {
    LayeredUI::Activate(parent);
    MainCameraCollection* cameras = mainCameras.Get();
    _camera = cameras && cameras->Count() > 0 ? cameras->FirstActiveAndEnabled() : nullptr;
    AreaCollection* live = areas.Get();
    _activeArea = dynamic_cast<PlayArea*>(live && live->Count() > 0 ? live->FirstActiveAndEnabled() : nullptr);
    _currentSelection = 0;
    // Aiming at where the camera already stands keeps the first frames from sliding it to a target
    // left by an earlier activation. The remembered element is not applied here:
    // RestoreRememberedPosition sets only the index, and UpdateSelection must follow it to move
    // the camera.
    if (MainCamera* camera = _camera.Get()) _targetPosition = camera->GetTransform()->Position();
}

// The frame step

DefaultTouchPlayerControllerState* ObjectSelectionMenuUI::CheckPrerequisites() {
    ControllerCollection* live = controllers.Get();
    Controller* controller = live && live->Count() > 0 ? live->FirstActiveAndEnabled() : nullptr;
    if (!controller) {
        Debug::LogWarning("No controller exists.");
        return nullptr;
    }
    if (!dynamic_cast<PlayerController*>(controller)) {
        Debug::LogWarning("A controller exists, but it is not of type PlayerController.");
        return nullptr;
    }
    ControllerStateMachine* machine = controller->StateMachine();
    if (!machine) {
        Debug::LogWarning("A player controller exists, but the state machine is null.");
        return nullptr;
    }
    StateMachines::State* current = machine->CurrentState();
    if (!current) {
        Debug::Log("A player controller and state machine exist, but the current state is null.");
        return nullptr;
    }
    auto* state = dynamic_cast<DefaultTouchPlayerControllerState*>(current);
    // Any other kind of state gives null without a message. HandleReleased reads _state to learn
    // whether the camera is gliding.
    _state = state;
    return state;
}

void ObjectSelectionMenuUI::OnUpdate() {
    DefaultTouchPlayerControllerState* state = CheckPrerequisites();
    // Without the touch state the whole frame is skipped, camera slide included. The drag flags
    // keep their values, so a drag that ended meanwhile is handled once the state is back.
    if (!state) return;
    if (state->DraggingAccessory()) {
        FollowAccessory(*state);
    } else if (_accessoryDragging && _lastAcessory) {
        // Where it landed: on the character now holding it, else where it was last dragged.
        const Draggable2DCharacter* holder = _lastAcessory->HoldingCharacter();
        // HandleReleased reads lastPressedOnPawn, so the pawn is cleared only after the call.
        HandleReleased(holder ? holder->GetTransform()->Position().x : _accessoryX);
        _accessoryDragging = false;
        lastPressedOnPawn = nullptr;
    }
    // _dragging holds the value of the last handled frame. True against a state that no longer
    // drags marks the release; the reverse, below, marks the start. Each is thus handled once per
    // drag.
    if (_dragging && !state->IsDragging()) {
        // The predicted rest position is used, not the present one, so a swipe selects the pawn it
        // will glide to.
        HandleReleased(state->KineticEndPositionPrediction);
        _dragging = false;
        lastPressedOnPawn = nullptr;
    }
    if (!_dragging && state->IsDragging()) {
        _dragging = true;
        FindPressedPawn();
    }
    UpdateButtons(state->IsDragging());
    // The controller moves the camera itself during a glide, and sliding it here too would work
    // against that. The target is already set, so the slide takes over when the glide ends.
    if (state->IsKineticCameraMotionPlaying()) return;
    MoveCameraTowardTarget();
}

void ObjectSelectionMenuUI::FollowAccessory(DefaultTouchPlayerControllerState& state) {
    Accessory* accessory = state.DraggingAccessory();
    _accessoryX = accessory->GetTransform()->Position().x;
    // Noted before the camera test, so the release is handled even without a camera.
    _lastAcessory = accessory;
    _accessoryDragging = true;
    MainCamera* camera = _camera.Get();
    if (!camera) return;
    const Engine::Vector3 at = camera->GetTransform()->Position();
    if (std::abs(at.x - _accessoryX) < kAccessoryFollowDistance) {
        _targetPosition = at;
        return;
    }
    float x = _accessoryX;
    // std::clamp is undefined when its upper bound is below its lower one. The inner max prevents
    // that, and limits that are the wrong way round then pin x to the minimum.
    if (PlayArea* area = _activeArea.Get())
        x = std::clamp(x, area->MinCameraPosition().x, std::max(area->MinCameraPosition().x, area->MaxCameraPosition().x));
    _targetPosition = {x, at.y, at.z};
}

// Runs once, as a camera drag starts. It stays null without a touch, without a main camera or off
// the row, and the release then goes by position alone.
void ObjectSelectionMenuUI::FindPressedPawn() {
    lastPressedOnPawn = nullptr;
    if (Engine::Input::TouchCount() <= 0) return;
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    const Engine::Vector2 screen = Engine::Input::GetTouch(0).position;
    const Engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    std::vector<Engine::Collider2D*> hits;
    Engine::Physics2D::OverlapPointAll({world.x, world.y}, hits);
    for (Engine::Collider2D* hit : hits) {
        // The collider may sit on a child object of the pawn, so the search goes up through the
        // parents.
        auto* pawn = hit ? hit->GetComponentInParent<Draggable2DPawn>() : nullptr;
        int index = -1;
        // The last one found wins.
        if (pawn && IsInSelection(pawn, index)) lastPressedOnPawn = pawn;
    }
}

void ObjectSelectionMenuUI::MoveCameraTowardTarget() {
    MainCamera* camera = _camera.Get();
    if (!camera) return;
    Engine::Transform* transform = camera->GetTransform();
    const Engine::Vector3 at = transform->Position();
    const Engine::Vector3 toTarget = _targetPosition - at;
    const float distance = toTarget.Magnitude();
    const float step = CameraRecenteringSpeed * TimeUtils::GetDeltaTime(TimeScaleType::World);
    // Lands exactly on the target instead of overshooting. It also catches a distance of 0, which
    // the division below could not take.
    if (distance <= step) {
        transform->SetPosition(_targetPosition);
        return;
    }
    // Scales the whole offset: with 10 units to go and a step of 0.5, the camera moves 0.5 units
    // along the line to the target.
    transform->SetPosition(at + toTarget * (step / distance));
}

// Choosing

int ObjectSelectionMenuUI::ElementNearest(int count, float end) {
    for (int i = 0; i < count; ++i) {
        const float x = GetXPositionOfElement(i);
        if (i == 0 && x >= end) return 0;
        if (i == count - 1 && x <= end) return i;
        if (x == end) return i;
        if (x < end && i + 1 < count && (x + GetXPositionOfElement(i + 1)) / 2 >= end) return i;
        if (x > end && i > 0 && (GetXPositionOfElement(i - 1) + x) / 2 <= end) return i;
    }
    return -1;
}

void ObjectSelectionMenuUI::HandleReleased(float endPositionX) {
    const int count = GetElementCount() + (ShowEmptySpot() ? 1 : 0);
    int chosen = -1;
    const DefaultTouchPlayerControllerState* state = _state.Get();
    const bool gliding = state && state->IsKineticCameraMotionPlaying();
    int pressed = -1;
    // The touched pawn wins only when the camera is not gliding. A glide means the user swiped, so
    // the place where it stops decides.
    if (!gliding && lastPressedOnPawn && IsInSelection(lastPressedOnPawn.Get(), pressed))
        chosen = pressed;
    else
        chosen = ElementNearest(count, endPositionX);
    // Nothing to choose: the selection and the double-tap window stay as they were.
    if (chosen < 0) return;
    _lastSelection = _currentSelection;
    _currentSelection = chosen;
    UpdateSelection(false, true);
    const float now = GameTime();
    // Compared after UpdateSelection, which may have clamped the index. With the default 0.5
    // seconds, a release at 10.0 opens the window until 10.5, and one at 10.3 on the same element
    // is a double tap. The window is renewed each time, so another at 10.6 counts again.
    if (_lastSelection == _currentSelection && now < _doubleTapWindow) SelectionDoubleTapped();
    _doubleTapWindow = now + doubleTapDetectionDuration;
}

void ObjectSelectionMenuUI::SelectionDoubleTapped() { onSelectionDoubleTapped.Invoke(); }

// Does nothing here. OnUpdate calls it in each frame that has a touch state, after releases are
// handled, so an override sees the new selection.
void ObjectSelectionMenuUI::UpdateButtons(bool /*currentlyDragging*/) {}

void ObjectSelectionMenuUI::UpdateSelection(bool snapMove, bool rememberPosition) {
    const int count = GetElementCount();
    // The inner max keeps the range valid for an empty row, where the index becomes 0.
    _currentSelection = std::clamp(_currentSelection, 0, std::max(count - 1, 0));
    MainCamera* camera = _camera.Get();
    const Engine::Vector3 at = camera ? camera->GetTransform()->Position() : _targetPosition;
    const float selectedX = count > 0 ? GetXPositionOfElement(_currentSelection) : 0;
    // Only x follows the selection; y and z stay the camera's own, so the slide is purely
    // sideways.
    _targetPosition = {selectedX, at.y, at.z};
    if (snapMove && camera) camera->GetTransform()->SetPosition(_targetPosition);

    if (PlayArea* area = _activeArea.Get()) {
        // The extremes start at opposite ends so that the first element replaces both. Elements at
        // 0 and 12 with a buffer of 2 give limits of -2 and 14; an empty row gives -2 and 2. The
        // area's y limits are written back unchanged.
        float smallest = count > 0 ? std::numeric_limits<float>::max() : 0;
        float largest = count > 0 ? std::numeric_limits<float>::lowest() : 0;
        for (int i = 0; i < count; ++i) {
            const float x = GetXPositionOfElement(i);
            smallest = std::min(smallest, x);
            largest = std::max(largest, x);
        }
        Engine::Vector2 low = area->MinCameraPosition();
        Engine::Vector2 high = area->MaxCameraPosition();
        low.x = smallest - CameraLeftRightBuffer;
        high.x = largest + CameraLeftRightBuffer;
        area->SetMinCameraPosition(low);
        area->SetMaxCameraPosition(high);
    }

    // Comes after the clamp, so highlights and the stored id refer to the final index.
    UpdateHighlightsForSelection();
    if (rememberPosition) RememberCurrentPosition();

    if (Engine::Transform* arrow = selectionArrow.Get()) {
        const bool onEmptySpot = ShowEmptySpot() && _currentSelection == count;
        arrow->GetGameObject()->SetActive(!onEmptySpot);
        if (!onEmptySpot)
            arrow->SetLocalPosition(
                {selectedX + selectionArrowOffset.x, selectionArrowOffset.y, selectionArrowOffset.z});
    }
}

// Memory

void ObjectSelectionMenuUI::RememberCurrentPosition() {
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (!ResolveMemory(MemoryKey(), chunk, key)) return;
    chunk->SetString(key, GetIDOfElement(_currentSelection));
}

std::string ObjectSelectionMenuUI::ReadRemembered() const {
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    if (!ResolveMemory(MemoryKey(), chunk, key) || !chunk->HasKey(key)) return {};
    return chunk->GetString(key);
}

// The first element with the stored id wins. An id no longer in the row leaves the selection as it
// was.
void ObjectSelectionMenuUI::RestoreRememberedPosition() {
    const std::string remembered = ReadRemembered();
    if (remembered.empty()) return;
    const int count = GetElementCount();
    for (int i = 0; i < count; ++i)
        if (GetIDOfElement(i) == remembered) {
            _currentSelection = i;
            return;
        }
}

float ObjectSelectionMenuUI::TrayXPosition(ObjectSelection* tray, int elementIndex) {
    return tray ? tray->GetLocalXForElement(elementIndex) : 0;
}

int ObjectSelectionMenuUI::TrayCount(ObjectSelection* tray) {
    return tray ? static_cast<int>(tray->TrayItems().size()) : 0;
}

// Compares pointers and gives the position in TrayItems, the same numbering that TrayCount covers.
// index is -1 whenever the answer is false, and an entry whose pawn is gone cannot match because a
// null pawn is refused first.
bool ObjectSelectionMenuUI::TrayHolds(ObjectSelection* tray, Draggable2DPawn* pawn, int& index) {
    index = -1;
    if (!tray || !pawn) return false;
    const auto& items = tray->TrayItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Get() == pawn) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

} // namespace Veltra::UI
