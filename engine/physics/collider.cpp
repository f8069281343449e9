/*
 * Turns sphere, box and capsule components into world-space solids and answers bounds and ray
 * queries on them. Enabling a collider adds it to the physics system, and disabling or destroying
 * it takes it out. The setters check and store local dimensions; WorldSolid combines these with
 * the transform anew on each call, so moving or scaling the object needs no update here. Bounds
 * and Raycast build the solid only while the collider is registered.
 */
#include "engine/physics/collider.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/internal/geometry_3d.h"
#include "engine/physics/internal/physics_system.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// A mirrored object has negative scale; sizes need its magnitude, or radii and half sides would
// turn negative.
Vector3 AbsScale(const Transform& transform) {
    const Vector3 s = transform.LossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
} // namespace

Collider::~Collider() {
    // Covers a collider destroyed while still registered, so that the system is not left with a
    // dangling pointer. Find may return null, in which case there is nothing to leave.
    if (_registered)
        if (auto* system = internal::PhysicsSystem::Find()) system->Remove3D(this);
}

void Collider::OnEnable() {
    if (auto* system = internal::PhysicsSystem::Get("Collider")) {
        system->Add3D(this);
        // Set only once the system has taken the collider, so OnDisable and the destructor undo
        // just what was done.
        _registered = true;
    }
}

void Collider::OnDisable() {
    if (!_registered) return;
    if (auto* system = internal::PhysicsSystem::Find()) system->Remove3D(this);
    _registered = false;
}

bool Collider::CheckFinite(const Vector3& value, const char* what, const char* type) const {
    // Refuses infinities as well as NaN; the setters then leave the old value in place.
    if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)) return true;
    Debug::LogError(format("[{}] {} {} is not a number; it stays as it was", type, what, value.ToString()));
    return false;
}

Engine::Bounds Collider::Bounds() const {
    // WorldSolid dereferences the transform, so an unregistered collider takes this path, which
    // copes with having none.
    if (!_registered) return Engine::Bounds(GetTransform() ? GetTransform()->Position() : Vector3(), Vector3::Zero());
    return internal::BoundsOf(WorldSolid());
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Cleared first, so after any miss hit is empty and tests false.
    hit = {};
    // NaN needs its own test, since NaN < 0 is false. Infinity passes and means no limit.
    if (!_registered || std::isnan(maxDistance) || maxDistance < 0.0f) return false;
    if (ray.direction.SqrMagnitude() <= 0.0f) return false;
    float distance = 0;
    Vector3 normal;
    if (!internal::Raycast(WorldSolid(), ray.origin, ray.direction, maxDistance, distance, normal)) return false;
    // RaycastHit holds a mutable pointer, although the query itself is const.
    hit.collider = const_cast<Collider*>(this);
    hit.transform = GetTransform();
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    return true;
}

void SphereCollider::SetCenter(const Vector3& center) {
    if (CheckFinite(center, "center", "SphereCollider")) _center = center;
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || !(radius > 0.0f)) {
        Debug::LogError(format("[SphereCollider] radius {} refused; it must be positive", radius));
        return;
    }
    _radius = radius;
}

internal::Solid3D SphereCollider::WorldSolid() const {
    const Transform& t = *GetTransform();
    const Vector3 s = AbsScale(t);
    // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 at scale
    // (1, 3, 2) becomes 1.5.
    return internal::Solid3D::Sphere(t.TransformPoint(_center), _radius * std::max({s.x, s.y, s.z}));
}

void BoxCollider::SetCenter(const Vector3& center) {
    if (CheckFinite(center, "center", "BoxCollider")) _center = center;
}

void BoxCollider::SetSize(const Vector3& size) {
    if (!CheckFinite(size, "size", "BoxCollider")) return;
    // Zero is allowed and gives a flat box.
    if (size.x < 0 || size.y < 0 || size.z < 0) {
        Debug::LogError(format("[BoxCollider] size {} refused; sides must not be negative", size.ToString()));
        return;
    }
    _size = size;
}

internal::Solid3D BoxCollider::WorldSolid() const {
    const Transform& t = *GetTransform();
    const Quaternion rotation = t.Rotation();
    const Vector3 axes[3] = {rotation * Vector3(1, 0, 0), rotation * Vector3(0, 1, 0), rotation * Vector3(0, 0, 1)};
    // The solid takes half sides, measured along the rotated axes: size (2, 2, 2) at scale (1, -3,
    // 1) gives (1, 3, 1).
    return internal::Solid3D::Box(t.TransformPoint(_center), axes, Vector3::Scale(_size * 0.5f, AbsScale(t)));
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    if (CheckFinite(center, "center", "CapsuleCollider")) _center = center;
}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || !(radius > 0.0f)) {
        Debug::LogError(format("[CapsuleCollider] radius {} refused; it must be positive", radius));
        return;
    }
    _radius = radius;
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.0f) {
        Debug::LogError(format("[CapsuleCollider] height {} refused; it must be 0 or more", height));
        return;
    }
    _height = height;
}

void CapsuleCollider::SetDirection(int axis) {
    // WorldSolid uses the axis as an index into the scale, so it must stay within 0..2.
    if (axis < 0 || axis > 2) {
        Debug::LogError(format("[CapsuleCollider] direction {} refused; it is 0 (x), 1 (y) or 2 (z)", axis));
        return;
    }
    _direction = axis;
}

internal::Solid3D CapsuleCollider::WorldSolid() const {
    const Transform& t = *GetTransform();
    const Vector3 s = AbsScale(t);
    const float along = s[_direction];
    // The two other axes, found by wrapping round: for direction 1 these are 2 and 0. The larger
    // one scales the radius, which keeps the cross-section round.
    const float across = std::max(s[(_direction + 1) % 3], s[(_direction + 2) % 3]);
    const float radius = _radius * across;
    // Distance from the centre to each cap's centre. Radius 0.5 and height 2 along y at scale (2,
    // 3, 1): the radius becomes 1 and half is 2 * 3 * 0.5 - 1 = 2, so the whole length is 6. A
    // height below the diameter is held at 0, which makes both ends meet in a sphere.
    const float half = std::max(0.0f, _height * along * 0.5f - radius);
    Vector3 unit;
    unit[_direction] = 1.0f;
    const Vector3 axis = t.Rotation() * unit;
    const Vector3 center = t.TransformPoint(_center);
    return internal::Solid3D::Capsule(center - axis * half, center + axis * half, radius);
}

} // namespace Engine
