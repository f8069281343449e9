/*
 * Keeps an object's local x and y in step with a rectangle laid out by anchors in its parent's
 * rectangle. The setters share one path: refuse non-finite input, Sync to take in outside moves,
 * change the layout, then Apply to write the position and pass a changed rectangle down to the
 * children. GetRect reads no cache but recomputes from the layout fields up the chain of parents.
 * The record of the last write lets Sync tell an outside move from one made by Apply. The utility
 * functions project screen points onto a rectangle's plane, and the hit test builds on them.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/plane.h"
#include "engine/render/camera.h"

#include <cmath>

namespace Engine {

namespace {

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool RefuseNonFinite(Vector2 value, const char* what) {
    if (IsFinite(value)) return false;
    Debug::LogError(format("[RectTransform] {} must be finite, got {}", what, value.ToString()));
    return true;
}

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

} // namespace

RectTransform* RectTransform::Ensure(GameObject* object) {
    if (!object) return nullptr;
    if (auto* existing = object->GetComponent<RectTransform>()) return existing;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRectTransform() const {
    const Transform* t = GetTransform();
    const Transform* parent = t ? t->Parent() : nullptr;
    return parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

std::int64_t RectTransform::ParentId() const {
    const Transform* t = GetTransform();
    return t && t->Parent() ? t->Parent()->GetGameObject()->GetInstanceID() : 0;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect();
}

// The anchor span plus the size delta gives the size, and the pivot decides where the origin falls
// in it. With a parent 400 wide, anchors 0.25 to 0.75, a delta of -20 and pivot 0.5, the width is
// 400 * 0.5 - 20 = 180 and x is -90.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vector2 size = Mul(parentRect.Size(), _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// The point between the two anchors that the pivot picks, in the parent's space. For a parent
// rectangle from -200 to 200 and anchors 0.25 to 0.75, pivot 0 gives -200 + 400 * 0.25 = -100 and
// pivot 0.5 gives 0.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    return parentRect.Min() + Mul(parentRect.Size(), _anchorMin + Mul(_anchorMax - _anchorMin, _pivot));
}

// Const so that getters can call it: it changes only the mutable record, not the Transform.
// _writtenParent starts at -1 while ParentId is 0 without a parent, so even a root object's first
// call adopts the Transform's place.
void RectTransform::Sync() const {
    const Transform* t = GetTransform();
    if (!t) return;
    const Vector2 local = t->LocalPosition().Xy();
    const std::int64_t parent = ParentId();
    if (parent != _writtenParent) {
        // New here or moved under another parent: the Transform's place is what counts.
        _writtenReference = AnchorReference(ParentRect());
        _anchoredPosition = local - _writtenReference;
        _written = local;
        _writtenParent = parent;
    } else if (!(local == _written)) {
        // Measured against the reference of the last write, not a fresh one: the parent may have
        // been resized since, and that shift must not count as a move of this object.
        _anchoredPosition = local - _writtenReference;
        _written = local;
    }
}

void RectTransform::Apply() {
    Transform* t = GetTransform();
    if (!t) return;
    // Must precede the write below, which would otherwise overwrite an outside move.
    Sync();
    const Rect parentRect = ParentRect();
    const Vector2 reference = AnchorReference(parentRect);
    const Vector2 target = reference + _anchoredPosition;
    const Vector3 local = t->LocalPosition();
    if (local.x != target.x || local.y != target.y) t->SetLocalPosition({target.x, target.y, local.z});
    _written = target;
    _writtenReference = reference;
    _writtenParent = ParentId();
    const Rect mine = RectIn(parentRect);
    // RectIn does not depend on the object's position, so a plain move ends here; the children
    // follow through the Transform hierarchy.
    if (mine == _appliedRect) return;
    _appliedRect = mine;
    // The children stand in this rectangle, so they move with its size and pivot.
    for (int i = 0; i < t->ChildCount(); ++i)
        if (auto* child = t->GetChild(i)->GetGameObject()->GetComponent<RectTransform>()) child->Apply();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    if (RefuseNonFinite(anchor, "anchorMin")) return;
    // Must run before the field changes, because under a new parent Sync derives the anchored
    // position from the current anchors and pivot. It also brings the record up to date, so the
    // Sync inside Apply finds nothing new and the anchored position survives the change of
    // anchors.
    Sync();
    _anchorMin = anchor;
    Apply();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    if (RefuseNonFinite(anchor, "anchorMax")) return;
    Sync();
    _anchorMax = anchor;
    Apply();
}

void RectTransform::SetPivot(Vector2 pivot) {
    if (RefuseNonFinite(pivot, "pivot")) return;
    Sync();
    _pivot = pivot;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 size) {
    if (RefuseNonFinite(size, "sizeDelta")) return;
    Sync();
    _sizeDelta = size;
    Apply();
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    if (RefuseNonFinite(position, "anchoredPosition")) return;
    // Without this, the Sync inside Apply could notice a pending outside move and replace the
    // position just set.
    Sync();
    _anchoredPosition = position;
    Apply();
}

Rect RectTransform::GetRect() const { return RectIn(ParentRect()); }

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    const Rect r = GetRect();
    corners[0] = {r.XMin(), r.YMin(), 0};
    corners[1] = {r.XMin(), r.YMax(), 0};
    corners[2] = {r.XMax(), r.YMax(), 0};
    corners[3] = {r.XMax(), r.YMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    const Transform* t = GetTransform();
    if (!t) return;
    for (Vector3& corner : corners) corner = t->TransformPoint(corner);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) {
        Debug::LogError(format("[RectTransform] size must be finite, got {}", size));
        return;
    }
    const int i = static_cast<int>(axis);
    Vector2 delta = _sizeDelta;
    // RectIn's size formula solved for the delta: a size of 300 in a parent 400 wide with anchors
    // 0 to 1 gives 300 - 400 = -100.
    delta[i] = size - ParentRect().Size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    if (!std::isfinite(inset) || !std::isfinite(size)) {
        Debug::LogError(format("[RectTransform] inset and size must be finite, got {} and {}", inset, size));
        return;
    }
    const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    Sync();
    const float anchor = fromEnd ? 1.0f : 0.0f;
    _anchorMin[axis] = anchor;
    _anchorMax[axis] = anchor;
    _sizeDelta[axis] = size;
    // The anchored position belongs to the pivot, so the pivot's share of the size is added to the
    // inset. With inset 10, size 100 and pivot 0.5, Left gives 60 and Right gives -60; the near
    // edge then lies 10 inside the parent either way.
    _anchoredPosition[axis] = fromEnd ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    Apply();
}

// ---- RectTransformUtility ----

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    worldPoint = Vector3::Zero();
    if (!rect || !rect->GetTransform() || !IsFinite(screenPoint)) return false;
    const Transform* t = rect->GetTransform();
    const Vector3 normal = t->Rotation() * Vector3::Back();
    const Vector3 origin = t->Position();
    if (camera) {
        const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
        float enter = 0;
        if (!Plane(normal, origin).Raycast(ray, enter)) return false;
        worldPoint = ray.GetPoint(enter);
    } else {
        // Straight into the screen through the pixel, whichever side of it the plane lies.
        const float facing = normal.z;
        // The plane is seen edge-on, so the line through the pixel has no single crossing with it,
        // and the division below would blow up.
        if (std::fabs(facing) < 1e-6f) return false;
        const Vector3 from{screenPoint.x, screenPoint.y, 0};
        const float along = Vector3::Dot(normal, origin - from) / facing;
        worldPoint = {screenPoint.x, screenPoint.y, along};
    }
    return std::isfinite(worldPoint.x) && std::isfinite(worldPoint.y) && std::isfinite(worldPoint.z);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    localPoint = Vector2::Zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = rect->GetTransform()->InverseTransformPoint(world).Xy();
    return IsFinite(localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    // The conversion fails for a null rectangle, so the short circuit also guards the GetRect
    // call.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect->GetRect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    return camera ? camera->WorldToScreenPoint(worldPoint).Xy() : worldPoint.Xy();
}

} // namespace Engine
