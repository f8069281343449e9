#pragma once

// Engine-internal: turns a collider's outline into Box2D fixtures on its body.

#include "engine/math/vector2.h"

#include <vector>

class b2Body;
class b2Shape;

namespace Engine {
class Collider2D;
}

namespace Engine::internal {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Finite, and within the range Box2D keeps its precision in.
    bool IsUsable() const;
    bool NearlyEquals(const float other[6]) const;
    void StoreTo(float out[6]) const;
};

// Shapes arrive in the collider's object space; the builder maps them into body space and
// refuses, instead of handing to Box2D, anything too small, not finite or self-crossing.
class ShapeBuilder2D {
public:
    ShapeBuilder2D(Collider2D& collider, b2Body* body, const Affine2D& toBody);

    // The convex hull of up to 8 points.
    void AddConvex(const Vector2* points, int count);
    // A simple closed outline of any winding, concave allowed.
    void AddPolygon(const std::vector<Vector2>& path);
    // The radius scales with the larger of the two axes.
    void AddCircle(Vector2 center, float radius);
    // A stadium around the segment a-b.
    void AddCapsule(Vector2 a, Vector2 b, float radius);
    void AddEdges(const std::vector<Vector2>& points, float radius);

    // Part of the shape could not be built.
    bool Refused() const { return _refused; }
    int FixtureCount() const { return _created; }

private:
    bool CreatePolygon(const Vector2* bodyPoints, int count);
    void CreateFixture(const b2Shape& shape);

    Collider2D& _collider;
    b2Body* _body;
    Affine2D _toBody;
    float _scale = 1.0f; // the larger axis scale of _toBody
    bool _refused = false;
    int _created = 0;
};

} // namespace Engine::internal
