#pragma once

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/physics/contact_filter_2d.h"
#include "engine/physics/physics_2d_types.h"

#include <cstdint>
#include <vector>

class b2Fixture;

namespace Engine {

class Rigidbody2D;
namespace internal {
class World2D;
class ShapeBuilder2D;
} // namespace internal

// Base of the 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on its object
// or above it; without one it is static. Its shape follows its object's world position, rotation
// and scale at each physics step. Queries and contacts see it while it is enabled in an active object.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    const PhysicsMaterial2D& Material() const { return _material; }
    void SetMaterial(const PhysicsMaterial2D& material);
    float Friction() const { return _material.friction; }
    float Bounciness() const { return _material.bounciness; }

    // None for a static collider and while disabled.
    Rigidbody2D* AttachedRigidbody() const { return _body; }
    // False while disabled, or while its size or scale leaves no usable shape.
    bool HasShape() const { return !_fixtures.empty(); }

    // World bounds of the shape (z: the object's); empty at the object's position without a shape.
    Engine::Bounds Bounds() const;
    bool OverlapPoint(Vector2 point) const;
    // The point on the shape nearest to position; position itself when inside or without a shape.
    Vector2 ClosestPoint(Vector2 position) const;
    ColliderDistance2D Distance(const Collider2D* other) const;

    // Contacts as of the last physics step, triggers included.
    bool IsTouching(const Collider2D* other) const;
    bool IsTouching(const ContactFilter2D& filter) const;
    bool IsTouchingLayers(int layerMask = LayerMask::Everything) const;

    // Colliders overlapping this one, other than those of its own body, in creation order. Overlap is
    // as contacts see it: shapes resting on each other (within Box2D's 0.01 skin) count.
    int OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;
    // A ray from the collider's position that does not see the collider itself; hits by distance.
    int Raycast(Vector2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                float distance = Mathf::Infinity) const;

protected:
    Collider2D() = default;

    void OnEnable() final;
    void OnDisable() final;

    // Derived setters call this after changing the shape.
    void ShapeChanged();
    // Adds the shape in the object's local space, offset included.
    virtual void BuildShape(internal::ShapeBuilder2D& builder) const = 0;
    // For log lines: "[BoxCollider2D] ...".
    virtual const char* TypeName() const = 0;
    bool CheckFinite(Vector2 value, const char* what) const;

private:
    friend class internal::World2D;
    friend class internal::ShapeBuilder2D;
    friend class Rigidbody2D;

    Vector2 _offset;
    bool _isTrigger = false;
    PhysicsMaterial2D _material;

    internal::World2D* _world = nullptr;
    Transform* _transform = nullptr; // its object's, kept while in a world for the step's loops
    Rigidbody2D* _body = nullptr;
    std::vector<b2Fixture*> _fixtures;
    float _pose[6] = {1, 0, 0, 1, 0, 0}; // object-local to body space, as the fixtures were built
    int _layer = 0;                      // as the fixtures were filtered
    bool _shapeRefused = false;          // logged once until a shape can be built again
    // Contact hooks no component of its object or its body's overrides, as of the components
    // added and the world's attachment count (as a contact pair keeps them).
    std::uint8_t _deafTo = 0;
    std::uint64_t _deafAsOfComponents = ~std::uint64_t{0};
    std::uint32_t _deafAsOfAttachment = 0;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    // Both sides positive.
    void SetSize(Vector2 size);

protected:
    void BuildShape(internal::ShapeBuilder2D& builder) const override;
    const char* TypeName() const override { return "BoxCollider2D"; }

private:
    Vector2 _size{1, 1};
};

class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return _radius; }
    // Positive; the object's larger scale of x and y applies.
    void SetRadius(float radius);

protected:
    void BuildShape(internal::ShapeBuilder2D& builder) const override;
    const char* TypeName() const override { return "CircleCollider2D"; }

private:
    float _radius = 0.5f;
};

enum class CapsuleDirection2D { Vertical, Horizontal };

// A box between two half circles: size is the whole outline; the round ends lie along the direction,
// their radius half of the other side.
class CapsuleCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);
    CapsuleDirection2D Direction() const { return _direction; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void BuildShape(internal::ShapeBuilder2D& builder) const override;
    const char* TypeName() const override { return "CapsuleCollider2D"; }

private:
    Vector2 _size{0.5f, 1.0f};
    CapsuleDirection2D _direction = CapsuleDirection2D::Vertical;
};

// One or more closed outlines, each a simple polygon (concave allowed, holes not).
class PolygonCollider2D final : public Collider2D {
public:
    PolygonCollider2D();

    int PathCount() const { return static_cast<int>(_paths.size()); }
    const std::vector<Vector2>& GetPath(int index) const;
    // At least 3 points; index may be one past the last path to add one.
    void SetPath(int index, std::vector<Vector2> points);
    // Replaces every path by this one.
    void SetPoints(std::vector<Vector2> points);
    const std::vector<Vector2>& Points() const { return GetPath(0); }

protected:
    void BuildShape(internal::ShapeBuilder2D& builder) const override;
    const char* TypeName() const override { return "PolygonCollider2D"; }

private:
    std::vector<std::vector<Vector2>> _paths;
};

// An open line of segments; it never contains a point and has no mass.
class EdgeCollider2D final : public Collider2D {
public:
    EdgeCollider2D();

    const std::vector<Vector2>& Points() const { return _points; }
    // At least 2 points.
    void SetPoints(std::vector<Vector2> points);
    float EdgeRadius() const { return _edgeRadius; }
    // Rounds the line out by this much (0 or more).
    void SetEdgeRadius(float radius);

protected:
    void BuildShape(internal::ShapeBuilder2D& builder) const override;
    const char* TypeName() const override { return "EdgeCollider2D"; }

private:
    std::vector<Vector2> _points;
    float _edgeRadius = 0.0f;
};

} // namespace Engine
