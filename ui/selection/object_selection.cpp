#include "ui/selection/object_selection.h"

#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"
#include "core/timing/ovistat.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "flow/areas/area.h"
#include "flow/areas/area_collection.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <typeinfo>

namespace Veltra::UI {

using Engine::Debug;
using Quillfen::Ovistat;

namespace {

constexpr std::size_t kTouchHitCapacity = 256;
constexpr float kRayLength = 1000;
// The engine's default raycast layers: every layer but the one that raycasts ignore.
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kDefaultRaycastLayers = Engine::LayerMask::Everything & ~(1 << kIgnoreRaycastLayer);

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

float ClampToLimits(float x, float min, float max) {
    if (x < min) return min;
    if (x > max) return max;
    return x;
}

// Any ease-out serves where no curve is authored.
float Arc(const Engine::AnimationCurve& curve, float progress) {
    if (curve.Length() > 0) return curve.Evaluate(progress);
    const float remaining = 1 - progress;
    return 1 - remaining * remaining * remaining;
}

} // namespace

// Lifecycle

void ObjectSelection::OnCreate() {
    ShortTermScrollMemory = TouchPositionUtility(shortTermScrollMemoryInSeconds);
    _touchHits.reserve(kTouchHitCapacity);
}

void ObjectSelection::OnEnable() {
    ListenForReleases();
    PrepareForDisplay();
}

void ObjectSelection::ListenForReleases() {
    if (_listening) return;
    if (Engine::VoidGameEvent* released = _releasedEvent.Get()) {
        Engine::Weak<ObjectSelection> self = this;
        _releasedToken = released->AddListener([self](Engine::Object* source) {
            if (self) self->OnReleased(source);
        });
        _listening = released;
    }
}

void ObjectSelection::OnDisable() {
    if (Engine::VoidGameEvent* released = _listening.Get()) released->RemoveListener(_releasedToken);
    _listening = nullptr;
    _isDragging = false;
}

void ObjectSelection::OnUpdate() { UpdatePointerScroll(); }

// Properties

const std::vector<Engine::Weak<Base2DActor>>& ObjectSelection::TrayItems() {
    if (std::any_of(_trayItems.begin(), _trayItems.end(), [](const auto& item) { return !item; })) {
        std::erase_if(_trayItems, [](const Engine::Weak<Base2DActor>& item) { return !item; });
        ClearCaches();
    }
    return _trayItems;
}

Area* ObjectSelection::CurrentArea() const {
    AreaCollection* areas = _areas.Get();
    return areas ? areas->FirstActiveAndEnabled() : nullptr;
}

Engine::Transform* ObjectSelection::Content() const {
    Engine::Transform* content = _contentParent.Get();
    return content ? content : GetTransform();
}

void ObjectSelection::ClearCaches() {
    _cachedLocalSpaceX.clear();
    _cachedRightBoundaryX.clear();
}

int ObjectSelection::IndexOf(const Base2DActor* actor) {
    const auto& items = TrayItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Get() == actor) return static_cast<int>(i);
    return -1;
}

// Routines

Engine::Routine ObjectSelection::Initialize(SaveSlot* /*saveSlot*/, Engine::Component* /*caller*/) { co_return; }

Engine::Routine ObjectSelection::SaveRoutine(SaveSlot* /*saveSlot*/, Engine::Component* /*caller*/) { co_return; }

// Scrolling

void ObjectSelection::UpdatePointerScroll() {
    if (!Engine::Input::GetMouseButton(0) || !_canDragSelection || IsItemDragging) {
        if (_isDragging) EndScroll();
        _isDragging = false;
        return;
    }
    Engine::Vector2 point;
    const bool over = HitTest(point);
    Engine::Transform* content = Content();
    if (!_isDragging) {
        if (!over) return;
        ClearKineticTouchPositionData();
        if (_kineticMotion.IsRunning()) Engine::StopRoutine(_kineticMotion);
        _kineticMotion = {};
        _pointerStart = point;
        _contentStart = content->LocalPosition();
        _isDragging = true;
        return;
    }
    if (!over) {
        // Off the tray: the scroll ends where it is, without a fling.
        _isDragging = false;
        return;
    }
    const float dx = point.x - _pointerStart.x;
    const float x = _contentStart.x + dx;
    if (x < _minPos || x > _maxPos) return;
    content->SetLocalPosition({x, _contentStart.y, _contentStart.z});
    RecordKineticTouchPosition(x);
    OnDraggedSelection(dx);
}

bool ObjectSelection::HitTest(Engine::Vector2& point) {
    MainCameraCollection* cameras = _cameras.Get();
    MainCamera* main = cameras ? cameras->FirstActiveAndEnabled() : nullptr;
    const Engine::Camera* camera = main ? main->Camera() : nullptr;
    const Engine::Collider2D* tray = _dragCollider.Get();
    if (!camera || !tray) return false;
    const Engine::Vector3 mouse = Engine::Input::MousePosition();
    const Engine::Ray ray = camera->ScreenPointToRay({mouse.x, mouse.y, 0});
    Engine::Physics2D::RaycastAll({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y}, _touchHits,
                                  kRayLength, kDefaultRaycastLayers);
    if (_touchHits.size() > kTouchHitCapacity) _touchHits.resize(kTouchHitCapacity);
    if (_touchHits.empty()) return false;
    const bool hit = _alwaysDragOverCollider
                         ? std::any_of(_touchHits.begin(), _touchHits.end(),
                                       [tray](const Engine::RaycastHit2D& h) { return h.collider == tray; })
                         : _touchHits.front().collider == tray;
    if (hit) point = _touchHits.front().point;
    return hit;
}

void ObjectSelection::EndScroll() {
    const float remembered = ShortTermScrollMemory.GetPositionDelta();
    if (std::abs(remembered) > dragDistanceMinimum) {
        const float distance = remembered * kineticInputToOutputCoefficient;
        const float time = kineticMotionSecondsPerMeterCoefficient * std::abs(distance);
        if (_kineticMotion.IsRunning()) Engine::StopRoutine(_kineticMotion);
        _kineticMotion = Engine::StartRoutine(this, KineticDragMovement(this, distance, time));
    } else {
        KineticEndPositionPrediction = Content()->LocalPosition().x;
    }
}

Engine::Routine ObjectSelection::KineticDragMovement(Engine::Weak<ObjectSelection> self, float distance, float time) {
    Engine::Transform* content = self->Content();
    const Engine::Vector3 kept = content->LocalPosition();
    const float start = kept.x;
    const float target = ClampToLimits(start + distance, self->_minPos, self->_maxPos);
    self->KineticEndPositionPrediction = target;
    Engine::Weak<Engine::Transform> moving = content;
    float t = 0;
    while (t < time) {
        if (!self || !moving) co_return;
        const float progress = std::clamp(Arc(self->KineticMovementMotionArc, t / time), 0.0f, 1.0f);
        const Engine::Vector3 now = moving->LocalPosition();
        moving->SetLocalPosition({start + (target - start) * progress, now.y, now.z});
        self->OnDraggedSelection(0);
        t += Engine::Time::DeltaTime();
        co_await Engine::WaitFixedStep();
    }
    if (self) self->_kineticMotion = {};
}

void ObjectSelection::DragSelection(float dx) {
    Engine::Transform* content = Content();
    Engine::Vector3 local = content->LocalPosition();
    const float x = local.x + dx;
    if (x < _minPos || x > _maxPos) return;
    local.x = x;
    content->SetLocalPosition(local);
    OnDraggedSelection(dx);
}

void ObjectSelection::OnDraggedSelection(float /*dx*/) {
    SettleActorsInToPosition(true);
    AdjustMinAndMaxPositions();
}

void ObjectSelection::RecordKineticTouchPosition(float x) { ShortTermScrollMemory.AddPosition(x); }

void ObjectSelection::ClearKineticTouchPositionData() { ShortTermScrollMemory.Clear(); }

// Layout

float ObjectSelection::GetRightmostBoundaryOfElement(int index) {
    const auto& items = TrayItems();
    const int n = static_cast<int>(items.size());
    if (index < 0 || index >= n) return 0;
    if (auto cached = _cachedRightBoundaryX.find(index); cached != _cachedRightBoundaryX.end()) return cached->second;
    float boundary = 0.5f * items[0]->GetVisualWidth();
    for (int i = 1; i <= index; ++i) boundary += _spacing + items[i]->GetVisualWidth();
    _cachedRightBoundaryX.emplace(index, boundary);
    return boundary;
}

float ObjectSelection::GetLocalXForElement(int index) {
    if (auto cached = _cachedLocalSpaceX.find(index); cached != _cachedLocalSpaceX.end()) return cached->second;
    const auto& items = TrayItems();
    const int n = static_cast<int>(items.size());
    if (index <= 0 && n == 0) return 0;
    float x = 0;
    if (!_dynamicSpacing) {
        x = _spacing * static_cast<float>(index);
    } else {
        if (index >= n) return GetRightmostBoundaryOfElement(n - 1);
        x = GetRightmostBoundaryOfElement(index - 1);
        if (index >= 1) x += 0.5f * items[index]->GetVisualWidth();
        if (index >= 0) x += items[index]->GetCurrentCenterOffset();
    }
    _cachedLocalSpaceX.emplace(index, x);
    return x;
}

void ObjectSelection::AdjustMinAndMaxPositions() {
    const int n = static_cast<int>(TrayItems().size());
    if (!_dynamicSpacing)
        _minPos = _width - static_cast<float>(std::max(n - 1, 0)) * _spacing;
    else if (n > 0)
        _minPos = -GetRightmostBoundaryOfElement(n - 1);
}

void ObjectSelection::SettleActorsInToPosition(bool force) {
    if (!IsActiveAndEnabled() && !force) return;
    const auto& items = TrayItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Base2DActor* item = items[i].Get();
        const int index = static_cast<int>(i);
        item->GetTransform()->SetSiblingIndex(index);
        Hoistel* draggable = item->Draggable();
        const bool awake = draggable && draggable->IsActiveAndEnabled();
        if ((awake || force) && !(draggable && draggable->Grabbed())) {
            item->GetTransform()->SetLocalPosition({GetLocalXForElement(index), 0, 0});
            if (_setElementsToNonInteractive && draggable) {
                draggable->isDropOnly = true;
                draggable->isStationery = true;
            }
        }
    }
    Engine::Transform* content = Content();
    Engine::Vector3 local = content->LocalPosition();
    local.x = ClampToLimits(local.x, _minPos, _maxPos);
    content->SetLocalPosition(local);
}

void ObjectSelection::PrepareForDisplay() {
    ClearCaches();
    SettleActorsInToPosition(true);
    AdjustMinAndMaxPositions();
}

Engine::Routine ObjectSelection::DelayedPrepareToDisplay() { return DelayedPrepare(this); }

Engine::Routine ObjectSelection::DelayedPrepare(Engine::Weak<ObjectSelection> self) {
    co_await Engine::WaitSeconds(0.05);
    if (self) self->PrepareForDisplay();
}

// Taking in and giving back

void ObjectSelection::AddActorIntoTray(Base2DActor* actor) {
    if (!actor || !actor->Draggable()) {
        Debug::LogWarning("[ObjectSelection] only an actor with a drag component can go into a tray");
        return;
    }
    // Listed once: a second entry would be laid out twice and given back twice.
    if (IndexOf(actor) < 0) _trayItems.emplace_back(actor);
    HandleNewActorInTray(actor);
}

void ObjectSelection::InsertActorIntoTray(int index, Base2DActor* actor) {
    if (!actor || !actor->Draggable()) {
        Debug::LogWarning("[ObjectSelection] only an actor with a drag component can go into a tray");
        return;
    }
    if (IndexOf(actor) < 0) {
        const int at = std::clamp(index, 0, static_cast<int>(_trayItems.size()));
        _trayItems.insert(_trayItems.begin() + at, Engine::Weak<Base2DActor>(actor));
    }
    HandleNewActorInTray(actor);
}

void ObjectSelection::HandleNewActorInTray(Base2DActor* actor) {
    if (!actor || !actor->Draggable()) return;
    const auto context = Ovistat::OpenNewTimerContext("ObjectSelection_HandleNewActorInTray");
    ClearCaches();
    Hoistel* draggable = actor->Draggable();
    draggable->SetParent(Content());
    draggable->SetIsInSelection(true);
    if (Area* area = CurrentArea()) area->RemoveActor(actor);
    SettleActorsInToPosition(true);
    AdjustMinAndMaxPositions();
    Ovistat::CloseTimerContext(context);
}

void ObjectSelection::RemoveActorFromTray(int index) {
    const auto& items = TrayItems();
    if (index < 0 || index >= static_cast<int>(items.size())) {
        Debug::LogWarning("[ObjectSelection] no tray item at index " + std::to_string(index));
        return;
    }
    ClearCaches();
    Engine::Weak<Base2DActor> item = items[index];
    _trayItems.erase(_trayItems.begin() + index);
    if (Hoistel* draggable = item->Draggable()) draggable->SetIsInSelection(false);
    // Leaving the tray may have started a fall, or even destroyed the actor.
    if (Area* area = CurrentArea(); area && item) {
        const auto& registered = area->Actors();
        if (std::none_of(registered.begin(), registered.end(), [&item](const auto& a) { return a.Get() == item.Get(); }))
            area->AddActor(item.Get());
    }
    SettleActorsInToPosition(true);
    AdjustMinAndMaxPositions();
}

void ObjectSelection::RemoveActorChildFromTray(Hoistel* child) {
    if (child) child->SetIsInSelection(false);
}

void ObjectSelection::TrayShuffled() {
    ClearCaches();
    Engine::Transform* content = Content();
    for (const auto& item : TrayItems()) {
        Hoistel* draggable = item->Draggable();
        if (!draggable) continue;
        draggable->SetParent(content);
        draggable->SetIsInSelection(true);
    }
}

void ObjectSelection::OnReleased(Engine::Object* released) {
    if (!released || typeid(*released) != typeid(Hoistel)) return;
    auto* draggable = static_cast<Hoistel*>(released);
    const Engine::Vector3 at = draggable->WorldPosition();
    bool handled = false;
    ReleasedOverItem(draggable, at, handled);
    if (handled) return;
    const Engine::Collider2D* tray = _dragCollider.Get();
    if (tray && tray->OverlapPoint({at.x, at.y})) {
        Base2DActor* actor = draggable->Actor();
        if (actor && IndexOf(actor) >= 0) {
            TrayShuffled();
        } else if (actor) {
            const auto& items = TrayItems();
            int before = -1;
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Hoistel* item = items[i]->Draggable();
                if (item && item->WorldPosition().x > at.x) {
                    before = static_cast<int>(i);
                    break;
                }
            }
            if (before >= 0)
                InsertActorIntoTray(before, actor);
            else
                AddActorIntoTray(actor);
        }
    }
    SettleActorsInToPosition(true);
    AdjustMinAndMaxPositions();
}

void ObjectSelection::ReleasedOverItem(Hoistel* released, const Engine::Vector3& at, bool& handled) {
    const Engine::Collider2D* tray = _dragCollider.Get();
    const bool inside = tray && tray->OverlapPoint({at.x, at.y});
    const auto& items = TrayItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Base2DActor* item = items[i].Get();
        const bool isItem = released == item->Draggable();
        const bool isChild = !isItem && released->GetTransform()->IsChildOf(item->GetTransform());
        if (!isItem && !isChild) continue;
        if (inside) continue;
        if (released->GetTransform()->IsChildOf(Content()))
            if (Area* area = CurrentArea()) released->SetParent(area->GetTransform());
        if (isChild)
            RemoveActorChildFromTray(released);
        else
            RemoveActorFromTray(static_cast<int>(i));
        SettleActorsInToPosition(false);
        handled = true;
        return;
    }
}

Base2DActor* ObjectSelection::GetActorById(const std::string& id) {
    const auto found = [&id](const char* suffix) { Debug::Log("Actor with id " + id + suffix); };
    for (const auto& item : TrayItems())
        if (SameIgnoringCase(item->ID(), id)) {
            found(" was in the selection tray");
            return item.Get();
        }
    if (Area* area = CurrentArea()) {
        if (Base2DActor* actor = area->FindActor(id, true)) {
            found(" was present in scene");
            return actor;
        }
        if (Base2DActor* actor = area->FindActor("so:" + id, true)) {
            found(" was found as a scene object");
            return actor;
        }
    }
    found(" could not be found. This is not necessarily an error. This actor should be instantiated after this return.");
    return nullptr;
}

} // namespace Veltra::UI
