#pragma once

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <cstdint>

namespace Engine {

class Camera;

// The 2D layout of a UI object, beside its Transform: a rectangle placed by anchors in the
// parent's rectangle. It owns the layout values and writes the object's local x and y; local z,
// rotation and scale stay the Transform's. Moving the Transform directly moves the anchored
// position with it. Units are the canvas's (screen pixels on an unscaled overlay canvas).
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // Normalised within the parent's rectangle: (0, 0) its lower-left corner, (1, 1) its upper-right.
    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    // Normalised within the own rectangle; the point that sits on the anchored position.
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    // The size beyond what the anchors span (the whole size when both anchors are one point).
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size);
    // The pivot's offset from the anchors' reference point.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // The rectangle in the object's own space (the pivot at the origin).
    Rect GetRect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle of the parent object, none when the parent has no RectTransform.
    RectTransform* ParentRectTransform() const;
    // The object's RectTransform, added when it has none; none for no object.
    static RectTransform* Ensure(GameObject* object);

    // Engine-internal: brings the local position up to date with the parent's rectangle, and
    // the children's when this one's rectangle changed.
    void Apply();

private:
    Vector2 AnchorReference(const Rect& parentRect) const;
    Rect RectIn(const Rect& parentRect) const;
    Rect ParentRect() const;
    std::int64_t ParentId() const;
    // Takes in moves made on the Transform since the last write.
    void Sync() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    mutable Vector2 _anchoredPosition;
    // What was last written into the Transform, against which parent and anchor point.
    mutable Vector2 _written;
    mutable Vector2 _writtenReference;
    mutable std::int64_t _writtenParent = -1;
    Rect _appliedRect{-50, -50, 100, 100};
};

// Screen points are pixels, origin bottom-left. Without a camera the canvas's world space is
// taken as screen pixels (an overlay canvas).
struct RectTransformUtility {
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    // False when the screen point's ray misses the rectangle's plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

} // namespace Engine
