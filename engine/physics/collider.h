#pragma once

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/mathf.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace Engine {

class Collider;
class Transform;
namespace internal {
struct Solid3D;
}

// Whether a 3D query hits triggers: as Physics::QueriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Transform* transform = nullptr; // of the collider's object
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
};

// Base of the 3D colliders: shapes for queries only (there is no 3D simulation). The shape
// follows its object's world position, rotation and scale.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }
    // World axis-aligned bounds; empty at the object's position while disabled.
    Engine::Bounds Bounds() const;
    // Against this collider alone; a ray that starts inside does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity) const;

    // Engine-internal: the shape in world space.
    virtual internal::Solid3D WorldSolid() const = 0;

protected:
    Collider() = default;
    void OnEnable() final;
    void OnDisable() final;
    bool CheckFinite(const Vector3& value, const char* what, const char* type) const;

private:
    bool _isTrigger = false;
    bool _registered = false;
};

class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    // Positive; the object's largest scale applies.
    void SetRadius(float radius);

    internal::Solid3D WorldSolid() const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
};

class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    Vector3 Size() const { return _size; }
    // Each side 0 or more.
    void SetSize(const Vector3& size);

    internal::Solid3D WorldSolid() const override;

private:
    Vector3 _center;
    Vector3 _size{1, 1, 1};
};

// Height is the whole length, ends included; direction is the axis it lies along (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int axis);

    internal::Solid3D WorldSolid() const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace Engine
