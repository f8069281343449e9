/*
 * Holds the settings and outlines of the 2D colliders and passes the physical work to a World2D.
 * Enabling a collider adds it to the world of its object; from then on _world decides whether a
 * query is forwarded or answered neutrally, with false, an empty list or the input position.
 * Setters that can refuse a value check it before storing, so a refused call leaves the collider
 * as it was. Shape setters call ShapeChanged last, because BuildShape reads the stored fields;
 * trigger and material changes go through UpdateColliderSettings instead.
 */
#include "engine/physics/collider_2d.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/internal/physics_system.h"
#include "engine/physics/internal/shape_builder_2d.h"
#include "engine/physics/internal/world_2d.h"

#include <cmath>

namespace Engine {

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Static, so that the reference GetPath returns for a bad index outlives the call.
const std::vector<Vector2>& EmptyPath() {
    static const std::vector<Vector2> empty;
    return empty;
}

// Works on a copy: the stored points stay free of the offset, so successive SetOffset calls do not
// add up.
std::vector<Vector2> Shifted(const std::vector<Vector2>& points, Vector2 offset) {
    std::vector<Vector2> moved(points);
    for (Vector2& p : moved) p += offset;
    return moved;
}
} // namespace

// The derived part is already gone here, so nothing on this path may call TypeName or BuildShape.
// Fixtures carry a raw pointer to their collider, hence the removal while _world is still set.
Collider2D::~Collider2D() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    // When there is no physics system the collider is simply not added, and its setters still
    // store their values.
    if (auto* system = internal::PhysicsSystem::Get(TypeName())) system->WorldFor(*GetGameObject()).AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider2D::ShapeChanged() {
    // Outside a world there is nothing to rebuild; the stored values wait until BuildShape is
    // called.
    if (_world) _world->RebuildCollider(*this);
}

bool Collider2D::CheckFinite(Vector2 value, const char* what) const {
    if (Finite(value)) return true;
    // TypeName gives the concrete class; a collider without a game object is logged under its own
    // name.
    Debug::LogError(format("[{}] '{}': {} {} is not a number; it stays as it was", TypeName(),
                           GetGameObject() ? GetGameObject()->GetName() : GetName(), what, value.ToString()));
    return false;
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!CheckFinite(offset, "offset")) return;
    _offset = offset;
    ShapeChanged();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    if (_world) _world->UpdateColliderSettings(*this);
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    // The negated comparisons also catch NaN, for which >= is false, and isfinite stops infinity.
    // One bad value refuses the whole material, so friction and bounciness change together or not
    // at all.
    if (!(material.friction >= 0.0f) || !std::isfinite(material.friction) || !(material.bounciness >= 0.0f) ||
        !std::isfinite(material.bounciness)) {
        Debug::LogError(format("[{}] friction {} and bounciness {} must be finite and 0 or more", TypeName(),
                               material.friction, material.bounciness));
        return;
    }
    _material = material;
    if (_world) _world->UpdateColliderSettings(*this);
}

Engine::Bounds Collider2D::Bounds() const {
    // Outside a world the box has zero size, and it sits at the origin if there is no transform
    // either.
    if (!_world) return Engine::Bounds(GetTransform() ? GetTransform()->Position() : Vector3(), Vector3::Zero());
    return _world->ColliderBounds(*this);
}

bool Collider2D::OverlapPoint(Vector2 point) const { return _world && _world->ColliderContains(*this, point); }

Vector2 Collider2D::ClosestPoint(Vector2 position) const {
    return _world ? _world->ClosestPoint(*this, position) : position;
}

ColliderDistance2D Collider2D::Distance(const Collider2D* other) const {
    // The call needs both colliders in a world. IsDestroyed is tested before other->_world is
    // read; in the refused cases the caller gets a default ColliderDistance2D.
    if (!other || other->IsDestroyed() || !_world || !other->_world) return {};
    return internal::World2D::Distance(*this, *other);
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    // A null other must stop here, because the overloads below pass null to mean that no
    // particular collider is asked for.
    return other && _world && _world->IsTouching(*this, other, nullptr);
}

bool Collider2D::IsTouching(const ContactFilter2D& filter) const {
    return _world && _world->IsTouching(*this, nullptr, &filter);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
    if (!_world) return false;
    // Starts from NoFilter because a default filter would leave triggers out; only the layer mask
    // then narrows the result.
    ContactFilter2D filter = ContactFilter2D::NoFilter();
    filter.SetLayerMask(layerMask);
    return _world->IsTouching(*this, nullptr, &filter);
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const {
    if (!_world) {
        // Clears the list so that the caller does not read hits of an earlier call next to a count
        // of 0.
        results.clear();
        return 0;
    }
    return _world->OverlapCollider(*this, filter, results);
}

int Collider2D::Raycast(Vector2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                        float distance) const {
    if (!_world) {
        results.clear();
        return 0;
    }
    // The ray starts at the object's position, without Offset(), so it may begin away from the
    // shape's center.
    const Vector3 origin = GetTransform()->Position();
    return _world->Raycast(origin.Xy(), direction, distance, filter, results, this);
}

// ---- Shapes ----

void BoxCollider2D::SetSize(Vector2 size) {
    if (!Finite(size) || !(size.x > 0.0f && size.y > 0.0f)) {
        Debug::LogError(format("[BoxCollider2D] size {} refused; both sides must be positive", size.ToString()));
        return;
    }
    _size = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShape(internal::ShapeBuilder2D& builder) const {
    // Corners run counter-clockwise from the lower left: size (2, 1) without offset gives (-1,
    // -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    const Vector2 half = _size * 0.5f, center = Offset();
    const Vector2 corners[4] = {center + Vector2(-half.x, -half.y), center + Vector2(half.x, -half.y),
                                center + Vector2(half.x, half.y), center + Vector2(-half.x, half.y)};
    builder.AddConvex(corners, 4);
}

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius) || !(radius > 0.0f)) {
        Debug::LogError(format("[CircleCollider2D] radius {} refused; it must be positive", radius));
        return;
    }
    _radius = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShape(internal::ShapeBuilder2D& builder) const { builder.AddCircle(Offset(), _radius); }

void CapsuleCollider2D::SetSize(Vector2 size) {
    if (!Finite(size) || !(size.x > 0.0f && size.y > 0.0f)) {
        Debug::LogError(format("[CapsuleCollider2D] size {} refused; both sides must be positive", size.ToString()));
        return;
    }
    _size = size;
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider2D::BuildShape(internal::ShapeBuilder2D& builder) const {
    const bool vertical = _direction == CapsuleDirection2D::Vertical;
    const float radius = (vertical ? _size.x : _size.y) * 0.5f;
    // Distance from the center to each half circle's center. Vertical size (0.5, 1) gives radius
    // 0.25 and half 0.25, so the ends reach y = -0.5 and 0.5. Vertical size (2, 1) would give 0.5
    // - 1, which is clamped to 0: both centers coincide and the radius is 1.
    const float half = std::fmax(0.0f, (vertical ? _size.y : _size.x) * 0.5f - radius);
    const Vector2 along = vertical ? Vector2(0, half) : Vector2(half, 0);
    builder.AddCapsule(Offset() - along, Offset() + along, radius);
}

PolygonCollider2D::PolygonCollider2D() {
    // A unit square around the origin, counter-clockwise. With it there is a path from the start,
    // and since no setter leaves the list empty, Points() can rely on index 0.
    _paths.push_back({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= PathCount()) return EmptyPath();
    return _paths[static_cast<std::size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    // An index equal to PathCount() is let through to append: with one path, 1 adds a second and 2
    // is refused. Appending may reallocate _paths, so references from GetPath must not be kept
    // across this call.
    if (index < 0 || index > PathCount()) {
        Debug::LogError(format("[PolygonCollider2D] path {} refused; there are {} paths", index, PathCount()));
        return;
    }
    if (points.size() < 3) {
        Debug::LogError(format("[PolygonCollider2D] path of {} points refused; it needs 3 or more", points.size()));
        return;
    }
    for (Vector2 p : points)
        if (!CheckFinite(p, "point")) return;
    if (index == PathCount())
        _paths.push_back(std::move(points));
    else
        _paths[static_cast<std::size_t>(index)] = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    if (points.size() < 3) {
        Debug::LogError(format("[PolygonCollider2D] path of {} points refused; it needs 3 or more", points.size()));
        return;
    }
    for (Vector2 p : points)
        if (!CheckFinite(p, "point")) return;
    // Reached only once all points have passed, so a refused outline does not cost the existing
    // paths.
    _paths.clear();
    _paths.push_back(std::move(points));
    ShapeChanged();
}

void PolygonCollider2D::BuildShape(internal::ShapeBuilder2D& builder) const {
    // Each path is added as a polygon of its own, moved by the same offset.
    for (const auto& path : _paths) builder.AddPolygon(Shifted(path, Offset()));
}

EdgeCollider2D::EdgeCollider2D() : _points{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    if (points.size() < 2) {
        Debug::LogError(format("[EdgeCollider2D] line of {} points refused; it needs 2 or more", points.size()));
        return;
    }
    for (Vector2 p : points)
        if (!CheckFinite(p, "point")) return;
    _points = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    // Zero is allowed here, unlike a circle's radius, and means a line without rounding.
    if (!std::isfinite(radius) || !(radius >= 0.0f)) {
        Debug::LogError(format("[EdgeCollider2D] edge radius {} refused; it must be 0 or more", radius));
        return;
    }
    _edgeRadius = radius;
    ShapeChanged();
}

void EdgeCollider2D::BuildShape(internal::ShapeBuilder2D& builder) const {
    builder.AddEdges(Shifted(_points, Offset()), _edgeRadius);
}

} // namespace Engine
