/*
 * Keeps the lists of live UI components and, stage by stage, turns the canvas hierarchy into a
 * flat list of graphics in drawing order. Components enter and leave through the Add and Remove
 * methods, and RunStage drives the rest. Input fits the canvases and builds the list for hit
 * testing; AfterUpdate moves fades on; Draw fits, lays out, updates controls and then builds the
 * list again if frames are shown. Building takes two passes of Walk over the same trees: one
 * gathers batches, which are then sorted, and one emits entries batch by batch.
 */
#include "engine/ui/internal/ui_system.h"

#include "engine/core/runtime_state.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/internal/layout_pass.h"
#include "engine/ui/internal/ui_painter.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

namespace Engine::internal {

namespace {

// Ignores null and repeats, so registering twice needs only one removal. New items go to the end,
// which keeps registration order.
template <typename T> void AddOnce(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T> void Remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float xMin = std::max(a.XMin(), b.XMin()), yMin = std::max(a.YMin(), b.YMin());
    const float xMax = std::min(a.XMax(), b.XMax()), yMax = std::min(a.YMax(), b.YMax());
    return Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

// How far a camera or world canvas lies from its camera; farther ones draw first.
float CanvasDistance(const Canvas& canvas) {
    if (canvas.GetRenderMode() == RenderMode::ScreenSpaceCamera) return canvas.PlaneDistance();
    const Camera* camera = canvas.EventCamera();
    if (!camera) return 0;
    const Transform* eye = camera->GetTransform();
    // Depth along the view direction, not straight-line distance: with the eye at the origin
    // facing +z, a canvas at (3, 0, 10) is 10 away, and the sideways 3 does not count.
    return Vector3::Dot(canvas.GetTransform()->Position() - eye->Position(), eye->Forward());
}

} // namespace

// With no camera, world x and y are taken as screen coordinates directly. Callers must check the
// result, since false means the point has no usable screen position.
bool CanvasToScreen(const Camera* camera, const Vector3& world, Vector2& screen) {
    if (!camera) {
        screen = world.Xy();
    } else {
        const Vector3 point = camera->WorldToScreenPoint(world);
        // Written as a negated test so that a NaN depth is rejected along with points at or behind
        // the camera.
        if (!(point.z > 0)) return false;
        screen = point.Xy();
    }
    return std::isfinite(screen.x) && std::isfinite(screen.y);
}

// Gives the upright box around the four projected corners, so a rotated rect gets a larger box
// than itself: a square of side 100 turned by 45 degrees measures about 141 across. If one corner
// cannot be projected the whole call fails and out is left untouched.
bool ScreenBounds(const RectTransform& rect, const Camera* camera, Rect& out) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    Vector2 min{Mathf::Infinity, Mathf::Infinity}, max{-Mathf::Infinity, -Mathf::Infinity};
    for (const Vector3& corner : corners) {
        Vector2 screen;
        if (!CanvasToScreen(camera, corner, screen)) return false;
        min = Vector2::Min(min, screen);
        max = Vector2::Max(max, screen);
    }
    out = Rect::MinMaxRect(min.x, min.y, max.x, max.y);
    return true;
}

UISystem::UISystem() : _runtime(Runtime::TryCurrent()) {
    _canvases.reserve(16);
    _raycasters.reserve(16);
    _selectables.reserve(64);
    _drawList.reserve(256);
    _drawnBefore.reserve(256);
    _batches.reserve(16);
    _roots.reserve(16);
    if (_runtime) _runtime->AddSystem(this);
    SetOverlayPainterFactory(&MakeUIPainter);
}

// Uses the runtime remembered at construction, so the system leaves the one it joined even if
// another is current by now.
UISystem::~UISystem() {
    if (_runtime) _runtime->RemoveSystem(this);
}

UISystem* UISystem::Get() { return Runtime::TryCurrent() ? &Runtime::Service<UISystem>() : nullptr; }

UISystem* UISystem::Find() { return Runtime::TryService<UISystem>(); }

void UISystem::RunStage(FrameStage stage) {
    switch (stage) {
    case FrameStage::Input:
        // The event system hits what was drawn, as it stands now.
        FitCanvases();
        BuildDrawList();
        break;
    case FrameStage::AfterUpdate:
        AdvanceFades();
        break;
    case FrameStage::Draw:
        FitCanvases();
        RebuildLayouts();
        UpdateSelectables();
        // Only a frame that is shown needs the list as drawn; input builds its own.
        if (FramesArePresented()) BuildDrawList();
        break;
    default:
        break;
    }
}

void UISystem::AddCanvas(Canvas* canvas) { AddOnce(_canvases, canvas); }
void UISystem::RemoveCanvas(Canvas* canvas) { Remove(_canvases, canvas); }
void UISystem::AddRaycaster(BaseRaycaster* raycaster) { AddOnce(_raycasters, raycaster); }
void UISystem::RemoveRaycaster(BaseRaycaster* raycaster) { Remove(_raycasters, raycaster); }
void UISystem::AddSelectable(Selectable* selectable) { AddOnce(_selectables, selectable); }
void UISystem::RemoveSelectable(Selectable* selectable) { Remove(_selectables, selectable); }
void UISystem::AddEventSystem(EventSystem* eventSystem) { AddOnce(_eventSystems, eventSystem); }
void UISystem::RemoveEventSystem(EventSystem* eventSystem) { Remove(_eventSystems, eventSystem); }
// The earliest registered event system still in the list is the current one: after adding A then
// B, removing A makes B current.
EventSystem* UISystem::CurrentEventSystem() const { return _eventSystems.empty() ? nullptr : _eventSystems.front(); }

// A graphic already fading is not listed twice, as a second entry would advance its fade twice per
// frame.
void UISystem::AddFade(Graphic* graphic) {
    for (const auto& fading : _fading)
        if (fading.Get() == graphic) return;
    _fading.emplace_back(graphic);
}

void UISystem::AdvanceFades() {
    const float dt = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
    for (auto& fading : _fading) {
        Graphic* graphic = fading.Get();
        // Finished and destroyed graphics are only cleared here and erased after the loop, so the
        // list keeps its size while it is being walked.
        if (!graphic || !graphic->AdvanceFade(dt, unscaled)) fading.Reset();
    }
    std::erase_if(_fading, [](const Weak<Graphic>& g) { return g.IsNone(); });
}

void UISystem::UpdateSelectables() {
    // A transition may run content code that enables or disables controls: walk a copy.
    _selectableScratch.assign(_selectables.begin(), _selectables.end());
    // Each handle is resolved at its turn, so a control destroyed or disabled by an earlier one's
    // transition is skipped.
    for (auto& weak : _selectableScratch)
        if (Selectable* selectable = weak.Get(); selectable && selectable->IsActiveAndEnabled())
            selectable->UpdateState();
    _selectableScratch.clear();
}

void UISystem::FitCanvases() {
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsRootCanvas()) continue;
        if (const auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
            scaler->Handle(*canvas);
        canvas->UpdateRootRect();
    }
}

// Collects all roots before rebuilding any, so the tree walk is over before layout starts. The
// weak handles let a root that is gone by its turn be passed over.
void UISystem::RebuildLayouts() {
    _layoutRoots.clear();
    for (Canvas* canvas : _canvases)
        if (canvas->IsRootCanvas()) FindLayoutRoots(canvas->GetGameObject());
    for (auto& root : _layoutRoots)
        if (RectTransform* rect = root.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    _layoutRoots.clear();
}

void UISystem::FindLayoutRoots(GameObject* object) {
    if (!object->ActiveInHierarchy()) return;
    // An object whose parent has a layout group is left out, because the rebuild begun higher up
    // covers it. The walk still goes on below, since a separate layout may start deeper down.
    if (HasLayoutController(object) && !HasLayoutGroup(object->ParentObject()))
        if (auto* rect = object->GetComponent<RectTransform>()) _layoutRoots.emplace_back(rect);
    const Transform* t = object->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) FindLayoutRoots(t->GetChild(i)->GetGameObject());
}

void UISystem::BuildDrawList() {
    // Graphics from the last list go back to depth -1 first, so one that is no longer drawn does
    // not keep an old position.
    for (auto& drawn : _drawnBefore)
        if (Graphic* graphic = drawn.Get()) graphic->SetDepth(-1);
    _drawnBefore.clear();
    _drawList.clear();
    _batches.clear();
    _roots.clear();
    for (Canvas* canvas : _canvases)
        if (canvas->IsRootCanvas() && canvas->IsActiveAndEnabled()) _roots.push_back(canvas);

    for (Canvas* root : _roots) {
        Batch batch;
        batch.canvas = root;
        batch.overlay = root->IsOverlay();
        batch.sortingOrder = root->SortingOrder();
        batch.distance = batch.overlay ? 0 : CanvasDistance(*root);
        batch.sequence = root->GetInstanceID();
        batch.discovery = static_cast<int>(_batches.size());
        _batches.push_back(batch);
    }
    // Nested canvases that sort on their own become batches of their own as the walk meets them.
    const std::size_t rootBatches = _batches.size();
    for (std::size_t i = 0; i < rootBatches; ++i) {
        // A copy, not a reference: Walk may push to _batches and move its storage.
        const Batch root = _batches[i];
        if (Canvas* canvas = root.canvas.Get()) Walk(canvas->GetGameObject(), root, true, false);
    }
    // Later batches draw on top, so overlays come last, then higher sorting orders, then nearer
    // canvases. A nested batch shares its root's distance and sequence, so when sorting orders are
    // equal too, discovery decides: with two roots numbered 0 and 1, the first nested canvas gets
    // 2 and draws after its root.
    std::sort(_batches.begin(), _batches.end(), [](const Batch& a, const Batch& b) {
        if (a.overlay != b.overlay) return !a.overlay;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        if (a.sequence != b.sequence) return a.sequence < b.sequence;
        return a.discovery < b.discovery;
    });
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        const Batch batch = _batches[i];
        if (Canvas* canvas = batch.canvas.Get()) Walk(canvas->GetGameObject(), batch, true, true);
    }
}

// The context is passed by value, so what an object changes reaches its descendants but not its
// siblings. With emit false the walk only applies rects and gathers batches; with emit true it
// fills the draw list.
void UISystem::Walk(GameObject* object, Batch context, bool isBatchRoot, bool emit) {
    if (!object || !object->ActiveInHierarchy()) return;
    RectTransform* rect = object->GetComponent<RectTransform>();
    if (!emit && rect) rect->Apply();
    if (const Canvas* canvas = object->GetComponent<Canvas>(); canvas && canvas->IsEnabled()) {
        // A canvas with its own sorting is left out of the enclosing batch in both passes. The
        // isBatchRoot flag stops it from splitting off again when its own batch is walked.
        if (!isBatchRoot && canvas->OverrideSorting()) {
            if (!emit) {
                // Copied before this object's own CanvasGroup is applied, so the batch carries
                // only the alpha from above and the group is counted once when the batch is
                // emitted.
                Batch nested = context;
                nested.canvas = const_cast<Canvas*>(canvas);
                nested.sortingOrder = canvas->SortingOrder();
                // Masks above a separately sorted canvas do not cut it; masks inside it still do.
                nested.clipped = false;
                nested.discovery = static_cast<int>(_batches.size());
                _batches.push_back(nested);
                Walk(object, nested, true, false);
            }
            return;
        }
        if (auto* raycaster = object->GetComponent<GraphicRaycaster>(); raycaster && raycaster->IsActiveAndEnabled())
            context.raycaster = raycaster;
    }
    // Alphas multiply down the tree: a 0.5 group inside a 0.5 group gives 0.25, or 0.5 if the
    // inner one ignores its parents.
    if (const CanvasGroup* group = object->GetComponent<CanvasGroup>(); group && group->IsEnabled())
        context.alpha = group->IgnoreParentGroups() ? group->Alpha() : context.alpha * group->Alpha();
    if (emit) {
        if (Graphic* graphic = object->GetComponent<Graphic>(); graphic && graphic->IsEnabled()) {
            const Mask* mask = object->GetComponent<Mask>();
            UIDrawEntry entry;
            entry.graphic = graphic;
            entry.canvas = context.canvas;
            entry.raycaster = context.raycaster;
            entry.alpha = context.alpha;
            entry.clipped = context.clipped;
            entry.clip = context.clip;
            entry.overlay = context.overlay;
            // A mask graphic that is not shown still gets an entry and a depth; it is only marked
            // as not visible.
            entry.visible = !(mask && mask->MaskEnabled() && !mask->ShowMaskGraphic());
            entry.sortingOrder = context.sortingOrder;
            // Set before the push, so a graphic's depth equals its index in _drawList.
            graphic->SetDepth(static_cast<int>(_drawList.size()));
            _drawList.push_back(entry);
            _drawnBefore.emplace_back(graphic);
        }
        const Mask* mask = object->GetComponent<Mask>();
        const RectMask2D* rectMask = object->GetComponent<RectMask2D>();
        const bool clips = (mask && mask->MaskEnabled()) || (rectMask && rectMask->IsActiveAndEnabled());
        Rect bounds;
        const Canvas* canvas = context.canvas.Get();
        // The clip is narrowed only after this object's own entry was made, so a mask limits its
        // descendants and not its own graphic. If the bounds cannot be projected, the descendants
        // keep the clip inherited from above.
        if (clips && rect && canvas && ScreenBounds(*rect, canvas->EventCamera(), bounds)) {
            context.clip = context.clipped ? Intersect(context.clip, bounds) : bounds;
            context.clipped = true;
        }
    }
    const Transform* t = object->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) Walk(t->GetChild(i)->GetGameObject(), context, false, emit);
}

} // namespace Engine::internal
