/*
 * Carries one UI element through a drag, from the press that lifts it, through following the
 * pointer, to the release that finds a panel or handles a failed drop. The manager's IdManager,
 * parallel by index to AllPanels, says which object is current in each panel, and a multi-object
 * panel also keeps its own pile of ids. A scripted drag skips the following: a routine slides the
 * element to the named panel and then enters the same release path. CurrentPos, taken at the
 * press, is both where a failed drop returns to and where a switched occupant is sent.
 */
#include "ui/drag_drop/object_settings.h"

#include "engine/app/preferences.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/drag_drop/ai_manager.h"
#include "ui/drag_drop/drag_drop_manager.h"
#include "ui/drag_drop/panel_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veltra::UI {

using Engine::Preferences;
using Engine::Vector3;

namespace {

// Checks Exists before asking for the instance, so callers get null, not a failed lookup, in a
// scene without a manager or when elements are destroyed after it.
DragDropManager* Manager() { return DragDropManager::Exists() ? DragDropManager::Instance() : nullptr; }

bool Saving() {
    const DragDropManager* manager = Manager();
    return manager && manager->SaveStates;
}

bool IsMulti(const PanelSettings* panel) {
    return panel && panel->ObjectReplacement == PanelSettings::ObjectReplace::MultiObjectMode;
}

// The tolerance grows with the values: around 1000 a gap of 0.0005 counts as equal, since the
// limit there is about 0.001. The tiny floor is what lets two zeros match, as 0 < 0 would fail.
bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(1e-6f * scale, 8 * std::numeric_limits<float>::denorm_min());
}

// Every registered element with `id`; copied, since what is done to them may change the list.
std::vector<Engine::Weak<ObjectSettings>> WithId(const DragDropManager& manager, const std::string& id) {
    std::vector<Engine::Weak<ObjectSettings>> found;
    for (const Engine::Weak<ObjectSettings>& object : manager.AllObjects)
        if (object && object->Id == id) found.push_back(object);
    return found;
}

// Only x and y are stored. Elements with the same id share these two keys, so the last one saved
// wins.
void Store(const std::string& id, float x, float y) {
    Preferences::SetFloat(id + "X", x);
    Preferences::SetFloat(id + "Y", y);
}

} // namespace

void ObjectSettings::OnCreate() { GetSceneObjects(); }

// The id is the game object's name at creation, so a later rename doesn't change it and objects
// with equal names share one id. The parent noted here is the one each finished drop puts the
// element back under.
void ObjectSettings::GetSceneObjects() {
    thisRT = Engine::RectTransform::Ensure(GetGameObject());
    thisParent = thisRT ? thisRT->GetTransform()->Parent() : nullptr;
    Id = GetGameObject()->GetName();
}

void ObjectSettings::OnStart() {
    // The HasObject test keeps an element that is already registered from being listed twice.
    if (DragDropManager* manager = Manager(); manager && !manager->HasObject(this)) manager->AddObject(this);
    if (Engine::GameObject* camera = Engine::GameObject::FindWithTag("MainCamera"))
        mainCamera = camera->GetComponent<Engine::Camera>();
}

void ObjectSettings::OnUpdate() { DragObject(); }

void ObjectSettings::OnDestroy() {
    // A destroyed element never stays in the manager's lists or its panels' piles.
    if (DragDropManager* manager = Manager()) manager->RemoveObject(this);
}

// Gives the zero vector when the element has no rect transform.
Vector3 ObjectSettings::WorldPosition() const {
    const Engine::RectTransform* rect = thisRT.Get();
    return rect ? rect->GetTransform()->Position() : Vector3{};
}

void ObjectSettings::SetWorldPosition(Vector3 position) {
    if (Engine::RectTransform* rect = thisRT.Get()) rect->GetTransform()->SetPosition(position);
}

void ObjectSettings::SavePosition(Vector3 position) const {
    if (Saving()) Store(Id, position.x, position.y);
}

// Pressing

void ObjectSettings::PointerDown(const std::string& state, const std::string& panelId, int fingerId) {
    // A state other than the two constants is refused, and a refused press leaves FingerID as it
    // was.
    const bool allowed = (state == kUserDrag && UserControl) || (state == kAIDrag && AIControl);
    if (!allowed) return;
    // Set before the drag begins, because BeginDragging reads the pointer through SetMousePos,
    // which picks the touch by this id.
    FingerID = fingerId;
    PointerDownActions(state, panelId);
}

// The panel's setting outranks the element's. A panel set to LockObject keeps everything; with
// UseObjectSettings the element's own LockObject decides; with DoNotLockObject even a locked
// element may leave. An index of -1 gives false, and other indexes must be below the panel count.
bool ObjectSettings::CanLeavePanel(int panelIndex) const {
    const DragDropManager* manager = Manager();
    const PanelSettings* panel = manager && panelIndex >= 0 ? manager->AllPanels[panelIndex].Get() : nullptr;
    if (!panel) return false;
    if (panel->LockObject == PanelSettings::ObjectLockStates::LockObject) return false;
    return !LockObject || panel->LockObject == PanelSettings::ObjectLockStates::DoNotLockObject;
}

void ObjectSettings::PointerDownActions(const std::string& state, const std::string& panelId) {
    if (!Dropped) {
        BeginDragging(state, panelId);
        return;
    }
    const DragDropManager* manager = Manager();
    // Buried under the top of a multi-object panel: not current anywhere, so it stays.
    const int panel = manager ? manager->PanelIndexOfCurrent(Id) : -1;
    if (panel >= 0 && CanLeavePanel(panel)) BeginDragging(state, panelId);
}

// Lifts the element and starts either following the pointer or sliding to the panel named by
// panelId. Without a manager or a rect transform nothing changes.
void ObjectSettings::BeginDragging(const std::string& state, const std::string& panelId) {
    DragDropManager* manager = Manager();
    Engine::RectTransform* rect = thisRT.Get();
    if (!manager || !rect) return;
    // Taken before anything moves the element, since failed drops, ReturnObject and switches all
    // rely on it.
    CurrentPos = WorldPosition();
    if (ScaleOnDrag) rect->GetTransform()->SetLocalScale(DragScale);
    if (Engine::Canvas* canvas = manager->SecondCanvas.Get())
        rect->GetTransform()->SetParent(canvas->GetTransform(), true);
    if (state == kUserDrag) {
        // The offset keeps the element from jumping to the pointer. Pressed at x 290 with the
        // element at 300, differenceX is 10, so a pointer at 400 later puts the element at 410.
        if (manager->DraggingModes == DragDropManager::DragModes::DoNotChange) {
            SetMousePos();
            differenceX = CurrentPos.x - MousePos.x;
            differenceY = CurrentPos.y - MousePos.y;
        }
        PDown = true;
    } else {
        // PDown stays unset here, so DragObject doesn't pull a scripted element to the pointer
        // while the routine moves it. The speed falls back to 1 without an AIManager.
        const AIManager* ai = manager->GetComponent<AIManager>();
        const float speed = ai ? ai->MovementSpeed : 1;
        const std::vector<Engine::Weak<PanelSettings>> panels = manager->AllPanels;
        for (const Engine::Weak<PanelSettings>& panel : panels)
            if (panel && panel->Id == panelId && panel->CachedRectTransform())
                SmoothMove(state, rect, panel->CachedRectTransform()->GetTransform()->Position(), speed);
    }
    // Raised last, so listeners find the element already lifted and its drag under way.
    if (Engine::GameEvent<void>* begin = OnBeginDragging.Get()) begin->Raise(this);
}

// Starts from the mouse position and replaces it with the touch whose id matches FingerID. If that
// finger is no longer listed, the mouse position stands.
void ObjectSettings::SetMousePos() {
    Engine::Vector2 screen = Engine::Input::MousePosition().Xy();
    if (Engine::Input::TouchSupported() && FingerID >= 0)
        for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
            const Engine::Touch touch = Engine::Input::GetTouch(i);
            if (touch.fingerId == FingerID) screen = touch.position;
        }
    const DragDropManager* manager = Manager();
    const Engine::Canvas* canvas = manager ? manager->FirstCanvas.Get() : nullptr;
    const Engine::Camera* camera = mainCamera.Get();
    // On an overlay canvas, or when there is no canvas or camera to convert with, screen
    // coordinates are used as they are. Otherwise the point is projected at the canvas's plane
    // distance, so that it lies on the canvas plane.
    if (!canvas || canvas->GetRenderMode() == Engine::RenderMode::ScreenSpaceOverlay || !camera) {
        MousePos = {screen.x, screen.y, 0};
        return;
    }
    MousePos = camera->ScreenToWorldPoint({screen.x, screen.y, canvas->PlaneDistance()});
}

// Whether the pointer that drags the element is still down; the frame of its release counts as
// down, so that the release reaches the element through its pointer events first.
bool ObjectSettings::PointerHeld() const {
    if (Engine::Input::TouchSupported() && FingerID >= 0) {
        for (int i = 0; i < Engine::Input::TouchCount(); ++i)
            if (Engine::Input::GetTouch(i).fingerId == FingerID) return true;
        return false;
    }
    return Engine::Input::GetMouseButton(0) || Engine::Input::GetMouseButtonUp(0);
}

// Follows once more even when the pointer is found to be up, then runs the release, which ends the
// drag.
void ObjectSettings::DragObject() {
    if (!PDown) return;
    const bool held = PointerHeld();
    FollowPointer();
    // A release that reached no pointer event of the element (the finger left it faster than it
    // followed) still drops it, where the pointer was let go: never dragged by no one.
    if (!held) PointerUpActions();
}

void ObjectSettings::FollowPointer() {
    SetMousePos();
    const DragDropManager* manager = Manager();
    const bool keepOffset = manager && manager->DraggingModes == DragDropManager::DragModes::DoNotChange;
    // In other drag modes the offset is zero and the element's position sits right on the pointer.
    // Its z is kept in both cases.
    const float dx = keepOffset ? differenceX : 0, dy = keepOffset ? differenceY : 0;
    SetWorldPosition({MousePos.x + dx, MousePos.y + dy, WorldPosition().z});
}

// Releasing

void ObjectSettings::PointerUpActions() {
    // Dropped where the pointer is let go, also when it moved since the element last followed.
    if (PDown) FollowPointer();
    // An element in no panel goes straight to the drop check. A placed one must pass the same test
    // as at the press, so releasing over a locked or buried element moves nothing between panels.
    if (!Dropped) {
        CheckObjectPos();
        return;
    }
    const DragDropManager* manager = Manager();
    const int panel = manager ? manager->PanelIndexOfCurrent(Id) : -1;
    if (panel >= 0 && CanLeavePanel(panel)) CheckObjectPos();
}

// Offers the element to the panels under it in list order and deals with the failure if none takes
// it. CheckStatus is the result: PanelDropTools sets it when a panel accepts.
void ObjectSettings::CheckObjectPos() {
    // Cleared before any listener runs, so the element no longer follows the pointer during the
    // drop.
    PDown = false;
    CheckStatus = false;
    DragDropManager* manager = Manager();
    if (!manager) return;
    // The loop walks a copy, because drop listeners may add or remove panels.
    const std::vector<Engine::Weak<PanelSettings>> panels = manager->AllPanels;
    for (std::size_t p = 0; p < panels.size(); ++p) {
        PanelSettings* panel = panels[p].Get();
        if (!panel || !DragDropManager::Contains(panel, this)) continue;
        // With FilterPanels on and an empty AllowedPanels, every panel is skipped and the drop
        // fails.
        if (FilterPanels && std::find(AllowedPanels.begin(), AllowedPanels.end(), panel->Id) == AllowedPanels.end())
            continue;
        // The index is looked up again in the live list, as it may differ from the copy's. A panel
        // that has left the list gives the list's size, which PanelDropTools rejects as out of
        // range.
        const int index = static_cast<int>(std::find(manager->AllPanels.begin(), manager->AllPanels.end(), panels[p]) -
                                           manager->AllPanels.begin());
        // One panel carries the drop out, so overlapping panels never both hold the element.
        if (PanelDropTools(index)) break;
    }
    Engine::RectTransform* rect = thisRT.Get();
    if (!CheckStatus) {
        // Listeners run while the element is still registered and alive. The early return skips
        // the scaling, the failed-drop event and the reparenting.
        if (DestroyOnFail) {
            onDestroyedOnFail.Invoke(this);
            manager->RemoveObject(this);
            Engine::Object::Destroy(GetGameObject());
            return;
        }
        if (!ReturnOnFail) {
            // Where it was let go becomes its home, so a later replacement sends it back here.
            FirstPos = WorldPosition();
        } else if (ReturnSmoothly) {
            // The "User" state matters even after a scripted drag: "AI" would make the routine run
            // another drop check on arrival. The routine also saves the target itself, so only the
            // instant return below calls SavePosition.
            SmoothMove(kUserDrag, rect, CurrentPos, ReturnSpeed);
        } else {
            SetWorldPosition(CurrentPos);
            SavePosition(CurrentPos);
        }
        // Undoes DragScale.
        if (rect) rect->GetTransform()->SetLocalScale(FirstScale);
        if (Engine::GameEvent<void>* failed = OnDropFailed.Get()) failed->Raise(this);
    }
    // The failed-drop listener may have destroyed it.
    if (rect && !IsDestroyed()) rect->GetTransform()->SetParent(thisParent.Get(), true);
}

// Decides whether the panel accepts the element and, if so, carries the drop out. False lets
// CheckObjectPos try the next panel under it.
bool ObjectSettings::PanelDropTools(int panelIndex) {
    DragDropManager* manager = Manager();
    if (!manager || panelIndex < 0 || panelIndex >= static_cast<int>(manager->AllPanels.size())) return false;
    const PanelSettings* panel = manager->AllPanels[panelIndex].Get();
    const std::string occupant = manager->IdManager[panelIndex];
    // A panel whose current object is this element counts as free, so it can be dropped back where
    // it came from.
    if (!occupant.empty() && occupant != Id) {
        for (const Engine::Weak<ObjectSettings>& other : WithId(*manager, occupant))
            if (other->OnReturning) return false;
        if (panel->ObjectReplacement == PanelSettings::ObjectReplace::NotAllowed) return false;
    }
    CheckStatus = true;
    DropActions(panelIndex);
    return true;
}

// Carries out an accepted drop: place the element, deal with the occupant, release the former
// panel, claim the new one, then raise the events. The order matters, because the later steps read
// IdManager entries that the claim overwrites.
void ObjectSettings::DropActions(int panelIndex) {
    DragDropManager* manager = Manager();
    Engine::RectTransform* rect = thisRT.Get();
    PanelSettings* panel = manager->AllPanels[panelIndex].Get();
    Engine::RectTransform* panelRect = panel->CachedRectTransform();
    // With ReturnObject the element goes back to where it was pressed, yet the panel still records
    // it as current and the events are still raised.
    if (ReturnObject)
        SetWorldPosition(CurrentPos);
    else
        Dropped = true;
    if (rect) rect->GetTransform()->SetLocalScale(FirstScale);
    // Snaps to the panel's x and y unless the element or the panel asks for the dropped position;
    // z is kept.
    if (!StayDroppedPos && !ReturnObject && panel->ObjectPosition != PanelSettings::ObjectPosStates::DroppedPosition &&
        panelRect) {
        const Vector3 target = panelRect->GetTransform()->Position();
        SetWorldPosition({target.x, target.y, WorldPosition().z});
    }
    SavePosition(WorldPosition());

    const std::string occupant = manager->IdManager[panelIndex];
    bool switched = false;
    if (!occupant.empty() && occupant != Id && panel->ObjectReplacement == PanelSettings::ObjectReplace::Allowed) {
        // A switch is tried if the element allows it or if either side has DefaultPanel set. It
        // fails when the element came from no panel, since there is no place to give the occupant,
        // and then the occupant is sent home instead.
        bool trySwitch = SwitchObjects || DefaultPanel;
        for (const Engine::Weak<ObjectSettings>& other : WithId(*manager, occupant))
            if (other->DefaultPanel) trySwitch = true;
        if (trySwitch) switched = ObjectsSwitching(panelIndex);
        if (!switched) ObjectsReplacement(panelIndex);
    }
    const int former = manager->PanelIndexOfCurrent(Id);
    if (former >= 0 && IsMulti(manager->AllPanels[former].Get())) {
        // Taken off the pile first, so that SetPrevPanelId finds the id below it: leaving A, B, C
        // from the top makes B current. After a switch the pile has already been updated.
        if (!switched) manager->AllPanels[former]->RemoveMultiObject(Id);
        SetPrevPanelId();
    }
    if (IsMulti(panel)) {
        SetPrevPanelId();
        panel->SetMultiObject(Id);
    }
    if (Dropped && ScaleOnDropped && rect) rect->GetTransform()->SetLocalScale(DropScale);
    // Checked before the claim below, while the entry still names the old occupant. With switching
    // possible and the panel occupied, the former entry is left alone, as it may now belong to
    // that occupant.
    if ((!SwitchObjects && !DefaultPanel) || manager->IdManager[panelIndex].empty()) SetPrevPanelId();
    manager->SetPanelObject(panelIndex, Id);
    if (panel->ObjectPosition == PanelSettings::ObjectPosStates::PanelPosition && panelRect) {
        const Vector3 target = panelRect->GetTransform()->Position();
        SetWorldPosition({target.x, target.y, WorldPosition().z});
    }
    // Raised after all bookkeeping, so listeners see the element as the panel's current object.
    panel->RaisePanelEvents(this);
    if (Engine::ObjectGameEvent* succeeded = OnDropSucceeded.Get()) succeeded->Raise(panel, this);
}

// Hands the panel where this element is current to the last id of its pile, or empties its entry
// if there is no pile. Does nothing when the element is current nowhere.
void ObjectSettings::SetPrevPanelId() {
    DragDropManager* manager = Manager();
    const int former = manager ? manager->PanelIndexOfCurrent(Id) : -1;
    if (former < 0) return;
    const PanelSettings* panel = manager->AllPanels[former].Get();
    if (IsMulti(panel) && !panel->PanelIdManager.empty())
        manager->SetPanelObject(former, panel->PanelIdManager.back());
    else
        manager->SetPanelObject(former, "");
}

// Gives the occupant this element's former panel and its position at the press. If X from panel 0
// lands on Y in panel 2, entry 0 becomes Y and Y moves to CurrentPos; DropActions then writes X
// into entry 2. Returns false if X was current nowhere.
bool ObjectSettings::ObjectsSwitching(int panelIndex) {
    DragDropManager* manager = Manager();
    const std::string occupant = manager->IdManager[panelIndex];
    for (const Engine::Weak<ObjectSettings>& other : WithId(*manager, occupant)) {
        const int former = manager->PanelIndexOfCurrent(Id);
        if (former < 0) return false;
        PanelSettings* formerPanel = manager->AllPanels[former].Get();
        if (IsMulti(formerPanel)) {
            // In a pile, the occupant joins at the end, which is the top.
            formerPanel->RemoveMultiObject(Id);
            formerPanel->SetMultiObject(occupant);
        }
        manager->SetPanelObject(former, occupant);
        if (!other) continue;
        if (Engine::RectTransform* rect = other->CachedRectTransform()) rect->GetTransform()->SetAsLastSibling();
        if (MoveSmoothly) {
            // The routine marks the occupant, not this element, as returning and saves its new
            // position.
            SmoothMove(kUserDrag, other->CachedRectTransform(), CurrentPos, MovementSpeed);
        } else {
            other->SetWorldPosition({CurrentPos.x, CurrentPos.y, other->WorldPosition().z});
            other->SavePosition(CurrentPos);
        }
    }
    return true;
}

// Sends the dropped occupant back to its FirstPos at its original scale. The manager's entry isn't
// touched here, because DropActions overwrites it with the new id.
void ObjectSettings::ObjectsReplacement(int panelIndex) {
    DragDropManager* manager = Manager();
    const std::string occupant = manager->IdManager[panelIndex];
    for (const Engine::Weak<ObjectSettings>& other : WithId(*manager, occupant)) {
        if (!other || !other->Dropped) continue;
        other->Dropped = false;
        if (Engine::RectTransform* rect = other->CachedRectTransform()) rect->GetTransform()->SetLocalScale(other->FirstScale);
        if (ReplaceSmoothly) {
            SmoothMove(kUserDrag, other->CachedRectTransform(), other->FirstPos, ReplacementSpeed);
        } else {
            other->SetWorldPosition(other->FirstPos);
            Engine::Debug::Log(other->GetGameObject()->GetName());
            other->SavePosition(other->FirstPos);
        }
    }
}

// Smooth moves

void ObjectSettings::SmoothMove(const std::string& state, Engine::RectTransform* target, Vector3 targetPosition,
                                float speed) {
    // No target, no move. The routine holds weak references, so either element may be destroyed
    // while it runs.
    if (!target) return;
    Engine::StartRoutine(this, SmoothMoveRoutine(this, state, target, targetPosition, speed));
}

// Slides the target's x and y to the given position, one step per frame. The speed must be above
// 0: t would otherwise never grow and the move never end.
Engine::Routine ObjectSettings::SmoothMoveRoutine(Engine::Weak<ObjectSettings> self, std::string state,
                                                  Engine::Weak<Engine::RectTransform> target, Vector3 targetPosition,
                                                  float speed) {
    // The element being moved, which in a switch or a replacement is the occupant and not self.
    Engine::Weak<ObjectSettings> moving = target ? target->GetComponent<ObjectSettings>() : nullptr;
    if (!target) co_return;
    if (moving) moving->OnReturning = true;
    // The target keeps its own depth.
    targetPosition.z = target->GetTransform()->Position().z;
    float t = 0;
    // The destination is saved before the first step, so the stored state doesn't depend on the
    // slide finishing.
    if (moving && Saving()) Store(moving->Id, targetPosition.x, targetPosition.y);
    while (target) {
        const Vector3 at = target->GetTransform()->Position();
        if (Approximately(at.x, targetPosition.x) && Approximately(at.y, targetPosition.y)) {
            if (moving) moving->OnReturning = false;
            // A scripted drag ends like a release: the drop check runs where the element arrived.
            if (state == kAIDrag && self) self->PointerUpActions();
            co_return;
        }
        t += static_cast<float>(Engine::Time::DeltaTime()) * speed;
        const float c = std::clamp(t, 0.0f, 1.0f);
        const float s = 3 * c * c - 2 * c * c * c;
        // The eased share is taken of the distance still left, not of the whole. With steps of 0.1
        // in t, the first covers 0.028 of the way and the second 0.104 of the rest, about 0.13 in
        // all. Once t reaches 1 the share is 1 and the target is hit, after about 1 / speed
        // seconds.
        target->GetTransform()->SetPosition(at + (targetPosition - at) * s);
        auto frame = Engine::NextFrame();
        co_await frame;
    }
    // Reached when the target vanished during the move; an element that outlives it must not stay
    // marked as returning.
    if (moving) moving->OnReturning = false;
}

} // namespace Veltra::UI
