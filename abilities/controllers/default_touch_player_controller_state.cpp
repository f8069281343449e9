/*
 * Turns touches, or the mouse, into drags of things, interactions on actors and camera movement.
 * Update handles starts and ends first, then advances either the first record's drag or the camera
 * drag. A start fills a reusable record with what lies under the finger; whether that is grabbed
 * is decided in later frames by the record's evaluator. An end releases the thing, may set the
 * camera gliding and, when nothing was grabbed, runs the pressed interactions. The casts share one
 * hit list, _rayHits, so hits must be read before the next cast.
 */
#include "abilities/controllers/default_touch_player_controller_state.h"

#include "abilities/character_abilities/character_ability_manager.h"
#include "abilities/controllers/player_controller_blackboard.h"
#include "abilities/controllers/touch_player_controller.h"
#include "abilities/interactions/actor_interaction.h"
#include "actors/accessories/accessory.h"
#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "actors/drag/hoistel_config.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/play_area.h"
#include "flow/game_modes/game_mode.h"
#include "core/tags/tag_container.h"
#include "core/time/time_utils.h"
#include "ui/root/root_ui.h"
#include "ui/selection/edge_panning_controller.h"
#include "ui/selection/location_hud_ui.h"
#include "ui/drag_drop/panel_settings.h"
#include "ui/selection/object_selection.h"

#include <algorithm>
#include <cmath>

namespace Veltra {

using Engine::Vector2;
using Engine::Vector3;
using UI::EdgePanningController;
using UI::ObjectSelection;

namespace {

// Room reserved on entry, so that adding records up to ten does not move those already referred
// to. It is no limit: an eleventh touch at the same time still gets a record.
constexpr std::size_t kTouchCapacity = 10;
// Screen pixels a release is lifted per no-drop rectangle it lies in.
constexpr float kBlockedRectLift = 100;

// Puts a made-up press at the pixel through the event system. One hit is enough, whatever the UI
// element does with presses; without an event system nothing counts as covered.
bool OverUI(Vector3 position, int touchId) {
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (!events) return false;
    Engine::PointerEventData press(events);
    press.pointerId = touchId;
    press.position = {position.x, position.y};
    // Touch starts are rare; the list is the event system's own type.
    std::vector<Engine::RaycastResult> hits;
    events->RaycastAll(press, hits);
    return !hits.empty();
}

// Takes crossed bounds too, which std::clamp does not allow. With min 5 and max 3, a value of 4
// becomes 5 and a value of 6 becomes 3.
void Clamp(float& value, float min, float max) {
    if (value < min)
        value = min;
    else if (value > max)
        value = max;
}

// A missing interaction, container or tag reads as not carried, so a tag left unset on the
// controller selects no interaction.
bool Carries(ActorInteraction* interaction, const Tags::Tag* tag) {
    const Tags::TagContainer* tags = interaction ? interaction->GetTagContainer() : nullptr;
    return tags && tag && tags->HasTag(tag, Tags::TagComparisonOperation::Match);
}

template <typename F> void ForTrays(UI::LocationHUDUI* hud, F&& apply) {
    if (!hud) return;
    if (ObjectSelection* vehicles = hud->_vehicleSelection.Get()) apply(*vehicles);
    if (ObjectSelection* characters = hud->_characterSelection.Get())
        apply(*characters);
}

} // namespace

// Real time, so the grab delay does not stretch or shrink with the game's time scale. Start times
// and elapsed times must both come from here.
float DefaultTouchPlayerControllerState::Now() { return static_cast<float>(Engine::Time::RealtimeSinceStartup()); }

// Entry and exit

void DefaultTouchPlayerControllerState::Enter() {
    _runningAbilities.clear();
    TouchPlayerControllerState::Enter();
    _touches.reserve(kTouchCapacity);
    // The draggable stays: the next touch that reuses the record releases it.
    for (TouchInstance& record : _touches) {
        record.startTime = 0;
        record.startDown = false;
        record.active = false;
    }
    // A camera drag whose touch ended while another state was current has no end to wait for.
    _draggingCameraTouchId = -1;
    // Looked up anew at each entry, since Exit drops them. Without a root UI they stay empty, and
    // the code that uses them checks for that.
    _panningController = nullptr;
    _locationHUD = nullptr;
    if (UI::RootUI::Exists())
        if (UI::RootUI* root = UI::RootUI::Instance()) {
            _panningController = root->GetComponentInChildren<EdgePanningController>(true);
            _locationHUD = root->GetComponentInChildren<UI::LocationHUDUI>(true);
        }
    ShortTermSwipeMemory = TouchPositionUtility(shortTermSwipeMemoryInSeconds);
    RefreshCaches();
    // With no direction the step is zero; the call is made for its clamp, which brings the camera
    // inside the area's limits. It needs the camera and area that RefreshCaches has just found.
    UpdateCameraPan(EdgePanningController::None);
}

void DefaultTouchPlayerControllerState::Exit(bool forceExit) {
    for (auto& [ability, actor] : _runningAbilities)
        if (CharacterAbility* running = ability.Get()) running->TryCancelAbility();
    _runningAbilities.clear();
    _panningController = nullptr;
    _locationHUD = nullptr;
    ShortTermSwipeMemory.Clear();
    TouchPlayerControllerState::Exit(forceExit);
}

// Per frame

void DefaultTouchPlayerControllerState::Update() {
    TouchPlayerControllerState::Update();
    // Lowered each frame, before the pause check, and raised again by UpdateGrab while a grabbed
    // thing is over a tray. A drag that ends therefore needs no code of its own to reset the flag.
    ForTrays(_locationHUD.Get(), [](ObjectSelection& tray) { tray.IsItemDragging = false; });
    if (const GameMode* mode = GameMode::CurrentGameMode(); mode && mode->Paused()) return;
    RefreshCaches();
    HandleTouchEvents();
    // The first record alone drives a drag. While it is active and holds a draggable, grabbed or
    // not yet, the camera drag does not advance.
    if (!_touches.empty() && _touches.front().active && _touches.front().draggable)
        UpdateGrab(_touches.front());
    else if (_draggingCameraTouchId >= 0)
        UpdateCameraDrag();
}

void DefaultTouchPlayerControllerState::RefreshCaches() {
    _mainCamera = CurrentCamera();
    AreaCollection* areas = _areas.Get();
    // Stays empty when the first active area is not a PlayArea; camera dragging, panning and
    // gliding then do nothing.
    _playArea = areas ? dynamic_cast<PlayArea*>(areas->FirstActiveAndEnabled()) : nullptr;
}

Engine::Transform* DefaultTouchPlayerControllerState::CameraTransform() const {
    const Engine::Camera* camera = _mainCamera.Get();
    return camera ? camera->GetTransform() : nullptr;
}

void DefaultTouchPlayerControllerState::HandleTouchEvents() {
    if (Engine::Input::TouchSupported()) {
        for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
            const Engine::Touch touch = Engine::Input::GetTouch(i);
            const Vector3 at(touch.position.x, touch.position.y, 0);
            if (touch.phase == Engine::TouchPhase::Began) {
                StartTouch(touch.fingerId, at, false);
            } else if (touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Canceled) {
                EndTouch(touch.fingerId, at, false);
                // Called once EndTouch has emptied the record, so the button returns to its normal
                // look unless another record still holds a storable thing.
                UpdateInventoryButton();
            }
        }
        // A device with touch support does not go on to the mouse code, so one press cannot be
        // handled as a touch and as a click.
        return;
    }
    // The mouse plays the part of a single finger with id 0.
    const Vector2 mouse = MousePosition();
    if (Engine::Input::GetMouseButtonDown(0)) {
        StartTouch(0, {mouse.x, mouse.y, 0}, false);
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        EndTouch(0, {mouse.x, mouse.y, 0}, false);
        UpdateInventoryButton();
    }
}

// Touch records

TouchInstance& DefaultTouchPlayerControllerState::GetTouchInstance(int fingerId) {
    // A finger that already has an active record keeps it as it is, evaluator and draggable
    // included.
    for (TouchInstance& record : _touches)
        if (record.id == fingerId && record.active) return record;
    const HoistelConfig* config = _dragConfig.Get();
    auto thresholds = config ? config->GrabThresholdLevels() : std::vector<HoistelConfig::GrabThreshold>{};
    // An ended record is taken over before the list grows: with record 3 ended and record 5
    // active, finger 7 gets the first. Its draggable is left for the caller to release, while the
    // evaluator starts afresh so that the last touch's progress does not count. Moving the
    // thresholds inside the loop is fine because that branch returns at once.
    for (TouchInstance& record : _touches)
        if (!record.active) {
            record.startDown = false;
            record.id = fingerId;
            record.Evaluator = TouchDistanceThresholdEvaluator(std::move(thresholds));
            return record;
        }
    TouchInstance& added = _touches.emplace_back();
    added.id = fingerId;
    added.Evaluator = TouchDistanceThresholdEvaluator(std::move(thresholds));
    return added;
}

// Matches by id alone, whether or not the record is active, and does not create one. The first
// match in list order is returned.
TouchInstance* DefaultTouchPlayerControllerState::TryGetTouchInstance(int fingerId) {
    for (TouchInstance& record : _touches)
        if (record.id == fingerId) return &record;
    return nullptr;
}

// Touch start

void DefaultTouchPlayerControllerState::StartTouch(int touchId, Vector3 position, bool setDraggableSelfUpdate) {
    const Engine::Camera* camera = CurrentCamera();
    if (!camera) {
        Engine::Debug::LogWarning("No active main camera!");
        return;
    }
    // Refused before a record is taken, so a press on the UI starts no drag, no down interaction
    // and no camera movement.
    if (OverUI(position, touchId)) {
        Engine::Debug::Log("Touch over UI!");
        return;
    }
    // Asked before the grab cast below, because this test casts too and would replace the hits
    // that FindDraggable reads.
    const bool overSelection = IsTouchOverSelection(position, camera);

    TouchInstance& record = GetTouchInstance(touchId);
    // A reused record can still hold the thing of a touch that ended while another state was
    // current. That thing is told of its release before the record takes a new one.
    if (Hoistel* leftover = record.draggable.Get())
        leftover->UpdateSelection(touchId, position, false, false, DragState::Released);
    record.draggable = nullptr;
    record.startPosition = position;
    record.currentPosition = position;
    record.startTime = Now();
    record.startDown = true;
    record.active = true;

    if (const HoistelConfig* config = _dragConfig.Get()) {
        CastThrough(*camera, position, config->GrabMask());
        if (Hoistel* found = FindDraggable(overSelection)) {
            record.draggable = found;
            // MockStartTouch asks for this; EndTouch takes it back when its own flag is set, as
            // MockEndTouch does.
            if (setDraggableSelfUpdate) found->OverrideSelectionDisableSelfUpdates = true;
        }
    }
    // Noted before the down interactions run: if one of them destroys the thing, this touch still
    // does not turn into a camera drag.
    const bool grabbable = static_cast<bool>(record.draggable);

    Veltra::TouchPlayerController* owner = TouchPlayerController();
    TriggerInteractions(position, owner ? owner->DownInteractionTag() : nullptr, overSelection);

    // A new touch catches a gliding camera. The glide is stopped before the start position is read
    // below, so a drag begins where the camera stands now.
    if (KineticCameraMovementCoroutine.IsRunning()) Engine::StopRoutine(KineticCameraMovementCoroutine);
    KineticCameraMovementCoroutine = {};

    // While another touch is dragging the camera its start position must stay, because that drag
    // measures its offset from it.
    if (_draggingCameraTouchId < 0) {
        if (const Engine::Transform* cameraTransform = CameraTransform())
            _startCameraPosition = cameraTransform->Position();
        const PlayArea* area = _playArea.Get();
        if (!grabbable && area && area->CanDragCamera() && !area->IsAnySelectionDragged())
            _draggingCameraTouchId = touchId;
    }
    // Gives the swipe memory a first sample, against which the positions added by UpdateCameraDrag
    // can be measured.
    ShortTermSwipeMemory.AddPosition(_startCameraPosition.x);
}

// Goes through the hits of the last cast twice: first past the trigger colliders, then, if nothing
// was found, with them. This way a large trigger area does not win over a solid thing inside it.
DefaultTouchPlayerControllerState::Hoistel* DefaultTouchPlayerControllerState::FindDraggable(bool touchIsOverSelection) {
    const Engine::Camera* camera = CurrentCamera();
    for (const bool takeTriggers : {false, true}) {
        Hoistel* nearest = nullptr;
        float nearestDistance = 0;
        for (const Engine::RaycastHit2D& hit : _rayHits) {
            // Relies on the hits being ordered by distance. Once something is found, the first hit
            // at another distance ends the pass; hits at the same distance compete by which is
            // drawn in front. With suitable hits at 2, 2 and 5, the first two are compared and the
            // third is left out.
            if (nearest && hit.distance != nearestDistance) break;
            if (!takeTriggers && hit.collider && hit.collider->IsTrigger()) continue;
            Hoistel* found = hit.rigidbody ? hit.rigidbody->GetComponent<Hoistel>() : nullptr;
            if (!found || found->isDropOnly) continue;
            // Over a tray, things of the world that lie behind it must not be picked up through
            // it.
            if (touchIsOverSelection && !found->IsInSelection()) continue;
            if (!nearest) {
                nearest = found;
                nearestDistance = hit.distance;
            } else if (camera && Hoistel::DrawnInFront(*found, *nearest, *camera)) {
                nearest = found;
            }
        }
        if (nearest) return nearest;
    }
    return nullptr;
}

// Lets a press that began this frame take hold of an actor spawned in the same frame, without a
// second press. Touches already past their first frame are passed over.
void DefaultTouchPlayerControllerState::OnActorSpawned(Actor* newActor) {
    if (Engine::Input::TouchSupported()) {
        for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
            const Engine::Touch touch = Engine::Input::GetTouch(i);
            if (touch.phase == Engine::TouchPhase::Began)
                StartTouchOnActor(touch.fingerId, {touch.position.x, touch.position.y, 0}, newActor);
        }
    } else if (Engine::Input::GetMouseButtonDown(0)) {
        const Vector2 mouse = MousePosition();
        StartTouchOnActor(0, {mouse.x, mouse.y, 0}, newActor);
    }
}

void DefaultTouchPlayerControllerState::StartTouchOnActor(int touchId, Vector3 position, Actor* newActor) {
    Engine::Debug::Log("[DefaultTouchPlayerControllerState] Controller state is calling StartTouchOnActor");
    const Engine::Camera* camera = CurrentCamera();
    const HoistelConfig* config = _dragConfig.Get();
    if (!camera || !config || !newActor) return;
    CastThrough(*camera, position, config->GrabMask());
    Hoistel* found = nullptr;
    for (const Engine::RaycastHit2D& hit : _rayHits) {
        // Hits on other actors are skipped, so something already lying at the point is not taken
        // in place of the new actor. When the new actor itself is not hit, no record is changed.
        if (!hit.rigidbody || hit.rigidbody->GetComponent<Actor>() != newActor) continue;
        auto* actor2D = dynamic_cast<Base2DActor*>(newActor);
        // A 2D actor names its own draggable; for another actor it is looked up on the body that
        // was hit.
        Hoistel* candidate = actor2D ? actor2D->Draggable() : hit.rigidbody->GetComponent<Hoistel>();
        if (candidate && !candidate->isDropOnly) {
            found = candidate;
            break;
        }
    }
    if (!found) return;
    TouchInstance& record = GetTouchInstance(touchId);
    if (Hoistel* leftover = record.draggable.Get())
        leftover->UpdateSelection(touchId, position, false, false, DragState::Released);
    record.draggable = found;
    record.startPosition = position;
    record.startTime = Now();
    record.startDown = true;
    record.grabbed = false;
    record.active = true;
}

// Grab gate and grabbed phase

void DefaultTouchPlayerControllerState::UpdateGrab(TouchInstance& record) {
    Hoistel* draggable = record.draggable.Get();
    const Engine::Camera* camera = _mainCamera.Get();
    if (!draggable || !camera) return;
    const Vector2 mouse = MousePosition();
    const Vector3 pointer(mouse.x, mouse.y, 0);
    const float elapsed = Now() - record.startTime;
    const float distance = Vector3::Distance(pointer, record.startPosition);

    draggable->StartTouch();
    // Waits while the press is both young and still; either the time or the distance lets it
    // through. With a delay of 0.2 and a dead zone of 10, say, a press 0.1 old that has moved 12
    // goes on to the evaluator.
    if (elapsed < _dragStartDelay && distance < _dragStartDeadZone) return;

    if (!draggable->Grabbed()) {
        bool breakGrab = false, accept = false;
        record.Evaluator.UpdateTimes(elapsed, distance, breakGrab, accept);
        if (breakGrab) {
            // A break is put off while the pointer is still on the thing, and the evaluator is
            // asked again next frame.
            if (PointerOnObjectOf(*draggable, *camera)) return;
            draggable->EndTouch();
            // The thing learns that it was not grabbed after all, and the touch passes to the
            // camera. With its draggable gone the record no longer takes the drag branch in
            // Update, so later frames move the camera.
            draggable->UpdateSelection(record.id, pointer, false, false, DragState::RetroactivelyNeverGrabbed);
            record = record.GetWithoutDraggable();
            _draggingCameraTouchId = record.id;
            UpdateCameraDrag();
            return;
        }
        if (accept) {
            draggable->TryGrab(pointer);
            // Given the place of the press, not the pointer, so the thing is taken hold of where
            // it was touched. If the grab succeeded, the update further down moves it to the
            // pointer in the same frame.
            draggable->UpdateSelection(record.id, record.startPosition, true, false, DragState::Held);
        }
    }
    // Reached without a grab when the evaluator has not decided yet or TryGrab did not take hold;
    // the next frame tries again.
    if (!draggable->Grabbed()) return;

    // Kept in the record because the thing may no longer be grabbed when the touch ends. EndTouch
    // then still knows that this was no tap.
    record.grabbed = true;
    // UpdateInventoryButton below tests this position against the button, so it must be set first.
    record.currentPosition = pointer;
    draggable->UpdateSelection(0, pointer, true, record.startDown, DragState::Held);
    // The start is reported once, with the first grabbed update; later updates of this touch pass
    // false.
    record.startDown = false;
    _draggingAccessory = dynamic_cast<Accessory*>(draggable->Actor());
    if (IsTouchOverSelection(pointer, camera)) SetTraysDragging();
    UpdateEdgePanning(record);
    UpdateInventoryButton();
}

// Looks for the thing among all the hits, so it counts even when something else lies in front of
// it. Game objects are compared, which makes any collider on the thing's body good enough.
bool DefaultTouchPlayerControllerState::PointerOnObjectOf(const Hoistel& draggable, const Engine::Camera& camera) {
    const HoistelConfig* config = _dragConfig.Get();
    const Vector2 mouse = MousePosition();
    CastThrough(camera, {mouse.x, mouse.y, 0}, config ? config->GrabMask() : 0);
    return std::any_of(_rayHits.begin(), _rayHits.end(), [&draggable](const Engine::RaycastHit2D& hit) {
        return hit.rigidbody && hit.rigidbody->GetGameObject() == draggable.GetGameObject();
    });
}

void DefaultTouchPlayerControllerState::SetTraysDragging() {
    ForTrays(_locationHUD.Get(), [](ObjectSelection& tray) { tray.IsItemDragging = true; });
}

// Touch end

void DefaultTouchPlayerControllerState::EndTouch(int touchId, Vector3 position, bool unsetDraggableSelfUpdate) {
    _draggingAccessory = nullptr;
    TouchInstance* record = TryGetTouchInstance(touchId);
    Hoistel* draggable = record ? record->draggable.Get() : nullptr;
    if (draggable) draggable->EndTouch();
    Vector3 point = position;
    bool tap = false;
    // A thing hidden while a UI picture of it is carried is let go where that picture is dropped.
    const bool carriedByUI = draggable && !draggable->GetGameObject()->ActiveInHierarchy();
    if (record && !carriedByUI) {
        // Read before the release below can change it.
        const bool grabbed = draggable && draggable->Grabbed();
        // A tap is a release with nothing grabbed, either now or in an earlier frame of this
        // touch.
        tap = !grabbed && !record->grabbed;
        if (draggable) {
            // Moves `point` as well as the thing, so the release, the inventory test and a later
            // interaction use the lifted place.
            if (grabbed) LiftOffBlockedRects(*draggable, point);
            draggable->UpdateSelection(touchId, point, false, false, DragState::Released);
            if (unsetDraggableSelfUpdate) draggable->OverrideSelectionDisableSelfUpdates = false;
            // May destroy the thing, so it follows the release, and the lines after it no longer
            // touch `draggable`.
            DropInInventory(*draggable, point);
            // A thing that was pressed but not grabbed has kept the camera from being dragged.
            // Taking the id over lets this touch end through EndCameraDrag below.
            if (!grabbed && _draggingCameraTouchId < 0) _draggingCameraTouchId = touchId;
        }
    }
    if (touchId == _draggingCameraTouchId) EndCameraDrag();
    // Cleared after EndCameraDrag, which reads the swipe from it, so that the next touch starts
    // with an empty memory.
    ShortTermSwipeMemory.Clear();
    if (tap) {
        Veltra::TouchPlayerController* owner = TouchPlayerController();
        TriggerInteractions(point, owner ? owner->PressedInteractionTag() : nullptr,
                            IsTouchOverSelection(point, CurrentCamera()));
    }
    if (record) {
        // The record is emptied and marked inactive but not erased; GetTouchInstance hands it to a
        // later touch.
        record->draggable = nullptr;
        record->grabbed = false;
        record->active = false;
    }
}

void DefaultTouchPlayerControllerState::LiftOffBlockedRects(Hoistel& draggable, Vector3& point) {
    const UI::LocationHUDUI* hud = _locationHUD.Get();
    const Engine::Camera* camera = _mainCamera.Get();
    if (!hud || !camera) return;
    for (const auto& rect : hud->_blockPlacementRects) {
        if (!rect || !Engine::RectTransformUtility::RectangleContainsScreenPoint(rect.Get(), {point.x, point.y}))
            continue;
        // Later rectangles are tested with the raised point, so the lifts add up. From y = 50
        // inside the first rectangle the point goes to 150; if the second contains 150 it goes on
        // to 250, otherwise it stays.
        point.y += kBlockedRectLift;
        const Engine::Ray ray = camera->ScreenPointToRay(point);
        float enter = 0;
        // When the ray misses the drag plane the point stays lifted, but the thing is not moved
        // for this rectangle.
        if (!draggable.DragPlane().Raycast(ray, enter)) continue;
        const Vector3 onPlane = ray.GetPoint(enter);
        Vector2 centreOffset{0, 0};
        if (Base2DActor* actor = draggable.Actor()) {
            const Vector3 at = draggable.WorldPosition();
            const Vector2 centre = actor->Center();
            centreOffset = {centre.x - at.x, centre.y - at.y};
        }
        // Puts the actor's centre, not its position, under the point. With the plane point at x =
        // 5, the thing at 2 and its centre at 3, the offset is 1, so the thing goes to 4 and its
        // centre to 5.
        draggable.ImmediatelyUpdatePosition({onPlane.x - centreOffset.x, onPlane.y - centreOffset.y});
    }
}

// Interactions

void DefaultTouchPlayerControllerState::TriggerInteractions(Vector3 position, Tags::Tag* interactionTag,
                                                            bool touchIsOverSelection) {
    if (BLOCKACTORINTERACTIONS() || !interactionTag) return;
    const Engine::Camera* camera = CurrentCamera();
    const HoistelConfig* config = _dragConfig.Get();
    if (!camera || !config) return;
    // Adds the placement mask to the grab mask, so actors that can be placed on but not grabbed
    // can be tapped as well.
    CastThrough(*camera, position, config->GrabMask() | config->PlacementMask());
    // Several colliders of one actor may be hit. It is listed once, at its first hit, which keeps
    // the cast's order.
    _touchedActors.clear();
    for (const Engine::RaycastHit2D& hit : _rayHits) {
        if (!hit.collider || hit.collider->IsTrigger() || !hit.rigidbody) continue;
        Actor* actor = hit.rigidbody->GetComponent<Actor>();
        if (actor && std::find(_touchedActors.begin(), _touchedActors.end(), actor) == _touchedActors.end())
            _touchedActors.emplace_back(actor);
    }
    Veltra::TouchPlayerController* owner = TouchPlayerController();
    const Tags::Tag* modalTag = owner ? owner->ModalInteractionTag() : nullptr;
    // Running an interaction may enter another state and back, which refills the list.
    const std::vector<Engine::Weak<Actor>> touched = _touchedActors;
    std::vector<Engine::Weak<ActorInteraction>> chosen;
    for (const Engine::Weak<Actor>& entry : touched) {
        Actor* actor = entry.Get();
        if (!actor) continue;
        // Over a tray an actor reacts only if it sits in a selection itself; the ones behind the
        // tray are skipped.
        if (touchIsOverSelection) {
            auto* actor2D = dynamic_cast<Base2DActor*>(actor);
            Hoistel* draggable = actor2D ? actor2D->Draggable() : actor->GetComponent<Hoistel>();
            if (!draggable) {
                Engine::Debug::Log("[DefaultTouchPlayerControllerState] Because this touch is over a Selection, ignoring " +
                                   actor->GetGameObject()->GetName() + " which does not have a Hoistel.");
                continue;
            }
            if (!draggable->IsInSelection()) {
                Engine::Debug::Log("[DefaultTouchPlayerControllerState] Because this touch is over a Selection, ignoring " +
                                   actor->GetGameObject()->GetName() + " which is not in a selection.");
                continue;
            }
        }
        // Candidates are collected before one is run, because an interaction may change the list
        // it came from.
        chosen.clear();
        for (const Engine::Weak<ActorInteraction>& interaction : actor->Interactions())
            if (interaction && Carries(interaction.Get(), interactionTag) && interaction->CanInteract(actor))
                chosen.push_back(interaction);
        for (const Engine::Weak<ActorInteraction>& interaction : chosen) {
            // An earlier one may have changed the actor.
            if (!interaction || !entry || !Carries(interaction.Get(), interactionTag) || !interaction->CanInteract(actor))
                continue;
            if (Carries(interaction.Get(), modalTag))
                RunModalInteraction(interaction.Get(), actor);
            else
                interaction->RunInteraction(actor);
        }
        // The weak entry is tested first, since an interaction may have destroyed the actor.
        // Stopping here leaves the actors later in the cast's order without a reaction.
        if (entry && actor->blockActorsBehindBeingClicked) break;
    }
}

void DefaultTouchPlayerControllerState::RunModalInteraction(ActorInteraction* interaction, Actor* target) {
    ControllerStateMachine* machine = Parent();
    auto* blackboard = dynamic_cast<PlayerControllerBlackboard*>(Blackboard());
    if (!machine || !blackboard) {
        Engine::Debug::LogError("[DefaultTouchPlayerControllerState] no player blackboard to hand a modal interaction to");
        return;
    }
    // Filled in before the state changes, because the next state may read both while it is being
    // entered. The interaction itself is not run here.
    blackboard->SetNextInteraction(interaction);
    blackboard->SetNextInteractionTarget(target);
    machine->ChangeState(_modalInteractionStateID.Value());
}

// Drag events

void DefaultTouchPlayerControllerState::OnGrabbed(Hoistel* source) {
    TouchPlayerControllerState::OnGrabbed(source);
    // Drag events can arrive while another state is current; past the base call they are then
    // ignored.
    if (!IsActive() || !source) return;
    Actor* actor = source->GetComponent<Actor>();
    CharacterAbilityManager* manager = actor ? actor->AbilityManager() : nullptr;
    if (!manager) return;
    // Copied into a list of its own, so an ability that changes what the manager holds does not
    // disturb the loop.
    std::vector<CharacterAbilityData> dragging;
    manager->GetAllGivenAbilitiesWithTag(dragging, _draggingAbilityTag.Get());
    for (const CharacterAbilityData& abilityData : dragging) RunActorAbility(actor, abilityData);
}

void DefaultTouchPlayerControllerState::RunActorAbility(Actor* actor, const CharacterAbilityData& abilityData) {
    CharacterAbilityManager* manager = actor ? actor->AbilityManager() : nullptr;
    const CharacterAbility* authored = CharacterAbility::OfTemplate(abilityData.abilityTemplate.Get());
    if (!manager || !authored) return;
    const CharacterAbilityRunResult run = manager->TryActivateAbility(authored->ID());
    if (run.returnCode == CharacterAbilityReturnCode::Success) {
        // The instance that the manager started is remembered, not the authored template, since
        // that is the one to cancel later.
        _runningAbilities.emplace_back(run.ability, actor);
        return;
    }
    Engine::Debug::LogWarning(Engine::format("[DefaultTouchPlayerControllerState] failed to run ability {}; code = {}",
                                             authored->ID(), ToString(run.returnCode)));
}

// Cancels the remembered abilities whichever actor they were started for.
void DefaultTouchPlayerControllerState::StopActorAbilities(Actor* /*actor*/) {
    // Cancelling may start or stop others: take the list first.
    std::vector<std::pair<Engine::Weak<CharacterAbility>, Engine::Weak<Actor>>> running;
    // The member is empty while the cancelling goes on, so abilities started meanwhile land in it
    // and stay running.
    running.swap(_runningAbilities);
    for (auto& entry : running) {
        if (CharacterAbility* ability = entry.first.Get())
            ability->TryCancelAbility();
        else
            _runningAbilities.push_back(entry); // gone: the state's exit clears it
    }
}

// False means that a modal interaction took over and the caller must stop. A missing actor or tag
// gives true, as does an actor without a matching interaction: nothing stands in the way of going
// on.
bool DefaultTouchPlayerControllerState::RunPlacedInteractions(Actor* placed, Actor* onto) {
    Veltra::TouchPlayerController* owner = TouchPlayerController();
    const Tags::Tag* placedTag = owner ? owner->PlacedInteractionTag() : nullptr;
    const Tags::Tag* modalTag = owner ? owner->ModalInteractionTag() : nullptr;
    if (!placed || !onto || !placedTag) return true;
    // A copy, because running an interaction may change the actor's own list.
    std::vector<Engine::Weak<ActorInteraction>> interactions(placed->Interactions().begin(), placed->Interactions().end());
    for (const Engine::Weak<ActorInteraction>& interaction : interactions) {
        if (!interaction || !Carries(interaction.Get(), placedTag) || !interaction->CanInteract(onto)) continue;
        if (Carries(interaction.Get(), modalTag)) {
            RunModalInteraction(interaction.Get(), onto);
            return false;
        }
        interaction->RunInteraction(onto);
    }
    return true;
}

void DefaultTouchPlayerControllerState::OnPlaced(Hoistel* source, Hoistel* target) {
    TouchPlayerControllerState::OnPlaced(source, target);
    if (IsActive() && source) RunPlacedBothWays(source, target);
}

void DefaultTouchPlayerControllerState::OnPlacedOnUI(Hoistel* source, UI::PanelSettings* target) {
    TouchPlayerControllerState::OnPlacedOnUI(source, target);
    if (IsActive() && source) RunPlacedBothWays(source, target);
}

void DefaultTouchPlayerControllerState::RunPlacedBothWays(Hoistel* source, Engine::Component* target) {
    // Held weakly because the first round of interactions may destroy either actor. The second
    // round then gets none and returns true.
    Engine::Weak<Actor> placed = source->GetComponent<Actor>();
    Engine::Weak<Actor> onto = target ? target->GetComponent<Actor>() : nullptr;
    if (placed && onto) {
        // The placed thing acts on its target first, then the target on the thing. After a modal
        // interaction the abilities are not stopped here; leaving the state cancels them in Exit.
        if (!RunPlacedInteractions(placed.Get(), onto.Get())) return;
        if (!RunPlacedInteractions(onto.Get(), placed.Get())) return;
    }
    StopActorAbilities(placed.Get());
}

void DefaultTouchPlayerControllerState::OnReleased(Hoistel* source) {
    TouchPlayerControllerState::OnReleased(source);
    if (!IsActive() || !source) return;
    Actor* actor = source->GetComponent<Actor>();
    if (!actor) return;
    Veltra::TouchPlayerController* owner = TouchPlayerController();
    const Tags::Tag* releasedTag = owner ? owner->ReleasedInteractionTag() : nullptr;
    const Tags::Tag* modalTag = owner ? owner->ModalInteractionTag() : nullptr;
    Engine::Weak<Actor> released = actor;
    std::vector<Engine::Weak<ActorInteraction>> interactions(actor->Interactions().begin(), actor->Interactions().end());
    for (const Engine::Weak<ActorInteraction>& interaction : interactions) {
        // An interaction may have destroyed the actor, and the loop must not go on with it.
        if (!released || !releasedTag) break;
        if (!interaction || !Carries(interaction.Get(), releasedTag) || !interaction->CanInteract(actor)) continue;
        if (Carries(interaction.Get(), modalTag)) {
            RunModalInteraction(interaction.Get(), actor);
            // As with placing, a modal interaction ends the handling, and the abilities are left
            // to Exit.
            return;
        }
        // Nothing else takes part in a release, so the actor is its own target.
        interaction->RunInteraction(actor);
    }
    StopActorAbilities(actor);
}

// Pointer

Vector2 DefaultTouchPlayerControllerState::MousePosition() const {
    // While a mock touch is under way its position replaces the real mouse for the per-frame drag
    // code too.
    if (overrideMousePosition) return *overrideMousePosition;
    const Vector3 mouse = Engine::Input::MousePosition();
    return {mouse.x, mouse.y};
}

void DefaultTouchPlayerControllerState::MockStartTouch(float x, float y) {
    overrideMousePosition = Vector2(x, y);
    StartTouch(0, {x, y, 0}, true);
}

void DefaultTouchPlayerControllerState::MockMoveTouch(float x, float y) { overrideMousePosition = Vector2(x, y); }

void DefaultTouchPlayerControllerState::MockEndTouch() {
    const Vector2 at = MousePosition();
    EndTouch(0, {at.x, at.y, 0}, true);
    // Reset after EndTouch, so that code run by the release still reads the mock position.
    overrideMousePosition.reset();
}

// Returns what is merely pressed as well as what is grabbed; IsDraggingObject is the stricter
// question.
Studio::Brackwell::Hoistel::Components::Hoistel* DefaultTouchPlayerControllerState::HeldHoistel() const {
    for (const TouchInstance& record : _touches)
        if (Hoistel* draggable = record.draggable.Get()) return draggable;
    return nullptr;
}

bool DefaultTouchPlayerControllerState::IsDraggingObject() const {
    if (_touches.empty()) return false;
    // The first record is the one that Update drives, so the others are not asked.
    const Hoistel* draggable = _touches.front().draggable.Get();
    return draggable && draggable->Grabbed();
}

bool DefaultTouchPlayerControllerState::IsTouchOverSelection(Vector3 screenPosition, const Engine::Camera* camera) {
    // With a layer of 0 the tray test is switched off and no cast is made.
    if (!camera || _selectionLayer == 0) return false;
    return CastThrough(*camera, screenPosition, _selectionLayer) > 0;
}

// Camera

void DefaultTouchPlayerControllerState::AdjustCameraDimensions(Vector2& min, Vector2& max) const {
    const PlayArea* area = _playArea.Get();
    const Engine::Camera* camera = _mainCamera.Get();
    if (!area || !camera) return;
    // Moves the bounds inward by half the view, so that they hold for the view's edges and not its
    // centre. With a half height of 5 and an aspect of 2 the half width is 10, and x bounds of -30
    // and 30 become -20 and 20. Bounds of -8 and 8 would cross, to 2 and -2, so callers must cope
    // with a minimum above the maximum.
    const float halfHeight = camera->OrthographicSize(), halfWidth = halfHeight * camera->Aspect();
    const PlayArea::CameraLimitType limit = area->CameraLimit();
    if (limit == PlayArea::CameraLimitType::ViewportY || limit == PlayArea::CameraLimitType::ViewportBoth) {
        min.y += halfHeight;
        max.y -= halfHeight;
    }
    if (limit == PlayArea::CameraLimitType::ViewportX || limit == PlayArea::CameraLimitType::ViewportBoth) {
        min.x += halfWidth;
        max.x -= halfWidth;
    }
}

void DefaultTouchPlayerControllerState::UpdateCameraDrag() {
    const Engine::Camera* camera = _mainCamera.Get();
    PlayArea* area = _playArea.Get();
    Engine::Transform* cameraTransform = CameraTransform();
    if (!camera || !area || !cameraTransform || !area->CanDragCamera()) return;
    if (area->IsAnySelectionDragged()) {
        // A thing dragged out of a selection takes precedence: the camera drag is dropped without
        // a glide.
        _draggingCameraTouchId = -1;
        return;
    }
    const TouchInstance* record = TryGetTouchInstance(_draggingCameraTouchId);
    if (!record) return;
    const Vector2 mouse = MousePosition();
    // Both pixels are converted with the camera where it stands now, so its movement so far
    // cancels out in the difference. With the press at world x = 4 and the pointer at 1, the
    // camera goes 3 to the right of its start and the ground follows the finger.
    const Vector3 startWorld = camera->ScreenToWorldPoint(record->startPosition);
    const Vector3 nowWorld = camera->ScreenToWorldPoint({mouse.x, mouse.y, 0});
    float x = _startCameraPosition.x + (startWorld.x - nowWorld.x);
    float y = _startCameraPosition.y + (startWorld.y - nowWorld.y);
    if (area->CameraLimit() != PlayArea::CameraLimitType::None) {
        Vector2 min = area->MinCameraPosition(), max = area->MaxCameraPosition();
        AdjustCameraDimensions(min, max);
        Clamp(x, min.x, max.x);
        Clamp(y, min.y, max.y);
    }
    cameraTransform->SetPosition({x, y, _startCameraPosition.z});
    // The limited x is stored, so pulling against the area's edge adds nothing to the swipe
    // measured at the end.
    ShortTermSwipeMemory.AddPosition(x);
}

void DefaultTouchPlayerControllerState::EndCameraDrag() {
    _draggingCameraTouchId = -1;
    const Engine::Transform* cameraTransform = CameraTransform();
    const float delta = ShortTermSwipeMemory.GetPositionDelta();
    Veltra::TouchPlayerController* owner = TouchPlayerController();
    if (std::abs(delta) > dragDistanceMinimum && owner && cameraTransform) {
        // A delta of 2 with a coefficient of 1.5 gives a distance of 3, and at 0.2 seconds per
        // metre the glide lasts 0.6 seconds. The time uses the absolute distance because a swipe
        // the other way gives a negative one.
        const float distance = delta * kineticInputToOutputCoefficient;
        const float time = kineticMotionSecondsPerMeterCoefficient * std::abs(distance);
        KineticCameraMovementCoroutine = Engine::StartRoutine(owner, KineticCameraMovement(this, distance, time));
    } else if (cameraTransform) {
        // Without a glide the predicted end is where the camera already is.
        KineticEndPositionPrediction = cameraTransform->Position().x;
    }
}

Engine::Routine DefaultTouchPlayerControllerState::KineticCameraMovement(
    Engine::Weak<DefaultTouchPlayerControllerState> self, float distance, float time) {
    Engine::Transform* cameraTransform = self ? self->CameraTransform() : nullptr;
    const PlayArea* area = self ? self->_playArea.Get() : nullptr;
    if (!cameraTransform || !area) co_return;
    Vector2 min = area->MinCameraPosition(), max = area->MaxCameraPosition();
    self->AdjustCameraDimensions(min, max);
    // The glide is horizontal: height and depth keep the values they have here.
    const Vector3 kept = cameraTransform->Position();
    const float start = kept.x;
    float target = start + distance;
    // Limited before the glide starts, so near an edge the camera slows down towards the limit
    // instead of running into it at speed.
    Clamp(target, min.x, max.x);
    self->KineticEndPositionPrediction = target;
    Engine::Weak<Engine::Transform> camera = cameraTransform;
    float t = 0;
    while (t < time) {
        // The camera may be destroyed between two frames.
        if (!camera) co_return;
        const float remaining = 1 - t / time;
        // Fast at first, then slowing: halfway through the time `remaining` is 0.5 and f is 0.875,
        // so seven eighths of the way are done. A time of 0 does not reach the division, as the
        // loop is not entered.
        const float f = std::clamp(1 - remaining * remaining * remaining, 0.0f, 1.0f);
        camera->SetPosition({start + f * (target - start), kept.y, kept.z});
        t += Engine::Time::DeltaTime();
        co_await Engine::NextFrame();
    }
    // The state may be gone by now, hence the test. The cleared handle tells StartTouch that there
    // is no glide to stop.
    if (self) self->KineticCameraMovementCoroutine = {};
}

void DefaultTouchPlayerControllerState::UpdateCameraPan(int panningState) {
    const PlayArea* area = _playArea.Get();
    Engine::Transform* cameraTransform = CameraTransform();
    if (!area || !cameraTransform || area->CameraLimit() == PlayArea::CameraLimitType::None) return;
    // The state is a set of bits, so a corner moves the camera on both axes, and opposite edges
    // cancel out.
    Vector2 direction{0, 0};
    if (panningState & EdgePanningController::Left) direction.x -= 1;
    if (panningState & EdgePanningController::Right) direction.x += 1;
    if (panningState & EdgePanningController::Top) direction.y += 1;
    if (panningState & EdgePanningController::Bottom) direction.y -= 1;
    const float step = _cameraPanSpeed * TimeUtils::GetDeltaTime(TimeScaleType::Menu);
    Vector3 at = cameraTransform->Position();
    at.x += direction.x * step;
    at.y += direction.y * step;
    Vector2 min = area->MinCameraPosition(), max = area->MaxCameraPosition();
    AdjustCameraDimensions(min, max);
    // The minimum wins when the bounds cross.
    at.x = std::max(min.x, std::min(max.x, at.x));
    Clamp(at.y, min.y, max.y);
    cameraTransform->SetPosition(at);
}

void DefaultTouchPlayerControllerState::UpdateEdgePanning(const TouchInstance& record) {
    const Vector2 mouse = MousePosition();
    const float dx = mouse.x - record.startPosition.x;
    const EdgePanningController* panning = _panningController.Get();
    // Panning waits until the pointer has moved far enough sideways from the press, so a thing
    // picked up close to an edge does not set the camera off at once. Vertical movement does not
    // count.
    if (std::abs(dx) <= _horizontalMoveBeforeDrag || !panning) return;
    // The distance test has passed, so false for the second argument means a move to the left.
    const int state = panning->GetPanningState(mouse, dx > _horizontalMoveBeforeDrag);
    if (state == EdgePanningController::None) return;
    // The same edge does two jobs: away from the trays it pans the camera, over a tray it scrolls
    // the tray instead.
    if (!IsTouchOverSelection({mouse.x, mouse.y, 0}, _mainCamera.Get())) {
        UpdateCameraPan(state);
        return;
    }
    if (!(state & (EdgePanningController::Left | EdgePanningController::Right))) return;
    // The sign is the reverse of the camera's: at the left edge the tray's content moves right,
    // which brings what lies further left into view.
    const float speed = (state & EdgePanningController::Left) ? _cameraPanSpeed : -_cameraPanSpeed;
    const float dxTray = speed * Engine::Time::DeltaTime();
    ForTrays(_locationHUD.Get(), [dxTray](ObjectSelection& tray) {
        if (tray.IsActiveAndEnabled()) tray.DragSelection(dxTray);
    });
}

} // namespace Veltra
