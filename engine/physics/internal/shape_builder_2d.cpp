/*
 * Turns collider outlines, circles, capsules and edge paths into Box2D fixtures on one body. Each
 * shape is mapped into body space, checked for range and size, and handed to CreateFixture, which
 * records the fixture in the collider. Polygon paths are first cleaned, then cut into convex
 * pieces small enough for Box2D. A refusal is sticky: once _refused is set, later Add calls do
 * nothing, but fixtures already made stay recorded in the collider.
 */
#include "engine/physics/internal/shape_builder_2d.h"

#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::internal {

namespace {

// Box2D keeps float precision well inside this range; farther out it is refused.
constexpr float kMaxCoordinate = 1.0e7f;
// Box2D merges polygon points closer than this and asserts on what is left if it is degenerate.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
// Well above the area Box2D asserts on when it computes a polygon's centroid and mass.
constexpr float kMinPolygonArea = 1.0e-5f;
// The smallest radius accepted for circles and capsules, compared after scaling.
constexpr float kMinRadius = 0.5f * b2_linearSlop;

bool Usable(float value) { return std::isfinite(value) && std::fabs(value) <= kMaxCoordinate; }
bool Usable(Vector2 v) { return Usable(v.x) && Usable(v.y); }

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones. The unit
// square from (0,0) through (1,0) and (1,1) to (0,1) sums to 2 and returns 1.
float SignedArea(const std::vector<Vector2>& points) {
    float area = 0.0f;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) area += Cross(points[i], points[(i + 1) % n]);
    return 0.5f * area;
}

// The convex hull as Box2D's polygon setup computes it (same welding, same gift wrapping), so
// that a hull accepted here is one Box2D takes without tripping its checks. Counter-clockwise.
int ConvexHull(const Vector2* points, int count, b2Vec2* hull) {
    b2Vec2 welded[b2_maxPolygonVertices];
    int n = 0;
    // The first point of a close group is kept and the later ones are dropped. The array bound
    // also caps how many distinct points are taken.
    for (int i = 0; i < count && n < b2_maxPolygonVertices; ++i) {
        const b2Vec2 v(points[i].x, points[i].y);
        bool unique = true;
        for (int j = 0; j < n; ++j)
            if (b2DistanceSquared(v, welded[j]) < kWeldDistance * kWeldDistance) {
                unique = false;
                break;
            }
        if (unique) welded[n++] = v;
    }
    if (n < 3) return 0;

    // The rightmost point, the lowest among equals, is certain to be a hull corner, so the
    // wrapping can start and end there.
    int start = 0;
    for (int i = 1; i < n; ++i)
        if (welded[i].x > welded[start].x || (welded[i].x == welded[start].x && welded[i].y < welded[start].y))
            start = i;
    int indices[b2_maxPolygonVertices];
    int m = 0;
    int current = start;
    for (;;) {
        // Stops the walk if rounding keeps it from coming back to the start.
        if (m >= b2_maxPolygonVertices) return 0;
        indices[m] = current;
        int next = 0;
        for (int j = 1; j < n; ++j) {
            // The current point gives an edge of no length, so any other candidate replaces it
            // before the comparison.
            if (next == current) {
                next = j;
                continue;
            }
            const b2Vec2 r = welded[next] - welded[indices[m]];
            const b2Vec2 v = welded[j] - welded[indices[m]];
            const float c = b2Cross(r, v);
            // A negative cross product puts j to the right of the candidate edge. Always turning
            // to the rightmost candidate leaves the other points on the left, which makes the hull
            // counter-clockwise.
            if (c < 0.0f) next = j;
            // Of points in line the farthest wins, so points in the middle of an edge do not
            // become corners.
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) next = j;
        }
        ++m;
        current = next;
        if (next == start) break;
    }
    if (m < 3) return 0;
    float area = 0.0f;
    for (int i = 0; i < m; ++i) {
        hull[i] = welded[indices[i]];
    }
    for (int i = 1; i + 1 < m; ++i) area += 0.5f * b2Cross(hull[i] - hull[0], hull[i + 1] - hull[0]);
    // The area is summed as a fan from the first corner; a hull too thin for Box2D is reported as
    // no hull.
    return area > kMinPolygonArea ? m : 0;
}

// Drops repeated and collinear points and makes the winding counter-clockwise.
void CleanOutline(std::vector<Vector2>& points) {
    bool removed = true;
    while (removed && points.size() >= 3) {
        // The scan restarts after each removal, because the neighbours' edges have changed and may
        // now be in line or too short. It can end with two points, which AddPolygon refuses.
        removed = false;
        for (std::size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
            const std::size_t n = points.size();
            const Vector2 prev = points[(i + n - 1) % n], here = points[i], next = points[(i + 1) % n];
            const bool repeated = (here - prev).SqrMagnitude() < kWeldDistance * kWeldDistance;
            const Vector2 e1 = here - prev, e2 = next - here;
            const float scale = e1.Magnitude() * e2.Magnitude();
            // Dividing by scale would give the sine of the turn, so the limit does not depend on
            // edge lengths. The positive dot product keeps points where the outline doubles back
            // on itself.
            const bool collinear =
                scale > 0.0f && std::fabs(Cross(e1, e2)) <= 1e-6f * scale && Vector2::Dot(e1, e2) > 0;
            if (repeated || collinear) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
    if (points.size() >= 3 && SignedArea(points) < 0.0f) std::reverse(points.begin(), points.end());
}

// Expects counter-clockwise order, as CleanOutline leaves it. Straight corners pass, since only a
// right turn fails.
bool IsConvex(const std::vector<Vector2>& points) {
    for (std::size_t i = 0, n = points.size(); i < n; ++i)
        if (Cross(points[(i + 1) % n] - points[i], points[(i + 2) % n] - points[(i + 1) % n]) < 0.0f) return false;
    return true;
}

// Needs a counter-clockwise triangle. Points on its border count as inside, so a corner touching
// the border also blocks an ear.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

using Piece = std::vector<int>; // indices into the outline, counter-clockwise

// Ear clipping of a counter-clockwise simple outline; false when no ear is left (it crosses itself).
bool Triangulate(const std::vector<Vector2>& points, std::vector<Piece>& triangles) {
    std::vector<int> remaining(points.size());
    for (std::size_t i = 0; i < remaining.size(); ++i) remaining[i] = static_cast<int>(i);
    while (remaining.size() > 3) {
        bool clipped = false;
        const std::size_t n = remaining.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int ia = remaining[(i + n - 1) % n], ib = remaining[i], ic = remaining[(i + 1) % n];
            const Vector2 a = points[static_cast<std::size_t>(ia)], b = points[static_cast<std::size_t>(ib)],
                          c = points[static_cast<std::size_t>(ic)];
            // Only a left turn can be an ear; cutting elsewhere would cover area outside the
            // outline or make a flat triangle.
            if (Cross(b - a, c - b) <= 0.0f) continue; // reflex or flat corner
            bool empty = true;
            for (int other : remaining) {
                if (other == ia || other == ib || other == ic) continue;
                if (InTriangle(points[static_cast<std::size_t>(other)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            // Cutting off the ear removes its middle corner alone. An outline of n points thus
            // ends as n - 2 triangles, the last three corners forming the final one.
            triangles.push_back({ia, ib, ic});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // Triangles clipped before the failure remain in the output.
        if (!clipped) return false;
    }
    triangles.push_back({remaining[0], remaining[1], remaining[2]});
    return true;
}

bool PieceIsConvex(const std::vector<Vector2>& points, const Piece& piece) {
    for (std::size_t i = 0, n = piece.size(); i < n; ++i) {
        const Vector2 a = points[static_cast<std::size_t>(piece[i])];
        const Vector2 b = points[static_cast<std::size_t>(piece[(i + 1) % n])];
        const Vector2 c = points[static_cast<std::size_t>(piece[(i + 2) % n])];
        if (Cross(b - a, c - b) < 0.0f) return false;
    }
    return true;
}

// Joins two pieces across a shared edge when the result stays convex and small enough.
bool TryMerge(const std::vector<Vector2>& points, const Piece& first, const Piece& second, Piece& merged) {
    const std::size_t na = first.size(), nb = second.size();
    // The two points of the shared edge are counted once: two triangles make 4 points, and two
    // pieces of 5 make 8, the most a piece may have.
    if (na + nb - 2 > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
    for (std::size_t k = 0; k < na; ++k) {
        const int from = first[k], to = first[(k + 1) % na];
        for (std::size_t m = 0; m < nb; ++m) {
            // Both pieces run counter-clockwise, so the edge they share appears in opposite
            // directions.
            if (second[m] != to || second[(m + 1) % nb] != from) continue;
            merged.clear();
            // Walks the first piece from the far end of the shared edge, then adds the second
            // piece's own points. Merging {0,1,2} and {0,2,3} across the edge from 2 to 0 gives
            // {0,1,2,3}.
            for (std::size_t i = 0; i < na; ++i) merged.push_back(first[(k + 1 + i) % na]);
            for (std::size_t i = 2; i < nb; ++i) merged.push_back(second[(m + i) % nb]);
            return PieceIsConvex(points, merged);
        }
    }
    return false;
}

// Convex pieces of at most 8 points; false when the outline crosses itself.
bool Decompose(const std::vector<Vector2>& points, std::vector<Piece>& pieces) {
    const int n = static_cast<int>(points.size());
    if (IsConvex(points)) {
        // A fan from the first point, eight points a piece.
        for (int first = 1; first + 1 < n; first += b2_maxPolygonVertices - 2) {
            // Neighbouring pieces share point 0 and one more point, so no gap is left. Twelve
            // points give {0,1,...,7} and then {0,7,...,11}.
            Piece piece{0};
            for (int i = first; i < n && i <= first + b2_maxPolygonVertices - 2; ++i) piece.push_back(i);
            pieces.push_back(std::move(piece));
        }
        return true;
    }
    const bool whole = Triangulate(points, pieces);
    Piece merged;
    // Merges greedily and starts over after each join, since the erase shifts the indices. Each
    // join removes a piece, so the loop ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < pieces.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < pieces.size() && !joined; ++j)
                if (TryMerge(points, pieces[i], pieces[j], merged)) {
                    pieces[i] = merged;
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
    }
    return whole;
}

} // namespace

bool Affine2D::IsUsable() const { return Usable(a) && Usable(b) && Usable(c) && Usable(d) && Usable(tx) && Usable(ty); }

// The tolerance grows with the stored value, 0.002 for a value of 200, but is never below 1e-5.
// Writing the test as a negated <= makes NaN count as different.
bool Affine2D::NearlyEquals(const float other[6]) const {
    const float mine[6] = {a, b, c, d, tx, ty};
    for (int i = 0; i < 6; ++i)
        if (!(std::fabs(mine[i] - other[i]) <= 1e-5f * std::max(1.0f, std::fabs(mine[i])))) return false;
    return true;
}

void Affine2D::StoreTo(float out[6]) const { out[0] = a, out[1] = b, out[2] = c, out[3] = d, out[4] = tx, out[5] = ty; }

ShapeBuilder2D::ShapeBuilder2D(Collider2D& collider, b2Body* body, const Affine2D& toBody)
    : _collider(collider), _body(body), _toBody(toBody) {
    // A circle cannot become an ellipse, so the larger stretch is used: with a = 2, d = 3 and b =
    // c = 0, a radius of 0.5 becomes 1.5.
    _scale = std::max(std::hypot(toBody.a, toBody.b), std::hypot(toBody.c, toBody.d));
    if (!toBody.IsUsable() || !_body) _refused = true;
}

// The points end up as their convex hull, so their order does not matter and dents are filled in.
void ShapeBuilder2D::AddConvex(const Vector2* points, int count) {
    if (_refused || count < 3 || count > b2_maxPolygonVertices) {
        _refused = true;
        return;
    }
    Vector2 mapped[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) mapped[i] = _toBody.Apply(points[i]);
    if (!CreatePolygon(mapped, count)) _refused = true;
}

void ShapeBuilder2D::AddPolygon(const std::vector<Vector2>& path) {
    if (_refused) return;
    std::vector<Vector2> outline;
    outline.reserve(path.size());
    for (Vector2 p : path) {
        const Vector2 mapped = _toBody.Apply(p);
        if (!Usable(mapped)) {
            _refused = true;
            return;
        }
        outline.push_back(mapped);
    }
    CleanOutline(outline);
    // Checked after cleaning, which may have removed enough points to leave no polygon.
    if (outline.size() < 3 || std::fabs(SignedArea(outline)) <= kMinPolygonArea) {
        _refused = true;
        return;
    }
    std::vector<Piece> pieces;
    // A self-crossing outline is refused as a whole, though fixtures are still made from the
    // pieces that were found.
    if (!Decompose(outline, pieces)) _refused = true;
    int made = 0;
    Vector2 corners[b2_maxPolygonVertices];
    for (const Piece& piece : pieces) {
        const int count = static_cast<int>(piece.size());
        for (int i = 0; i < count; ++i)
            corners[i] = outline[static_cast<std::size_t>(piece[static_cast<std::size_t>(i)])];
        // Slivers of an outline are dropped; the outline fails only when nothing is left.
        if (CreatePolygon(corners, count)) ++made;
    }
    if (made == 0) _refused = true;
}

void ShapeBuilder2D::AddCircle(Vector2 center, float radius) {
    if (_refused) return;
    const Vector2 mapped = _toBody.Apply(center);
    const float scaled = radius * _scale;
    // The minimum also turns away zero and negative radii.
    if (!Usable(mapped) || !Usable(scaled) || scaled < kMinRadius) {
        _refused = true;
        return;
    }
    b2CircleShape shape;
    shape.m_p.Set(mapped.x, mapped.y);
    shape.m_radius = scaled;
    CreateFixture(shape);
}

void ShapeBuilder2D::AddCapsule(Vector2 a, Vector2 b, float radius) {
    if (_refused) return;
    const Vector2 axis = b - a;
    const Vector2 across = axis.SqrMagnitude() > 0.0f ? Vector2::Perpendicular(axis.Normalized()) : Vector2(1, 0);
    const Vector2 pa = _toBody.Apply(a), pb = _toBody.Apply(b);
    // The radius follows the stretch across the spine, not along it. A capsule along y in a space
    // doubled only in x has its radius doubled. Without a spine there is no such direction, so the
    // general scale applies.
    const float scaled = radius * (axis.SqrMagnitude() > 0.0f ? _toBody.ApplyVector(across).Magnitude() : _scale);
    if (!Usable(pa) || !Usable(pb) || !Usable(scaled) || scaled < kMinRadius) {
        _refused = true;
        return;
    }
    const Vector2 spine = pb - pa;
    // The rectangle would be degenerate for so short a spine, so one circle at the middle stands
    // for the capsule.
    if (spine.Magnitude() <= b2_linearSlop) {
        b2CircleShape shape;
        const Vector2 middle = (pa + pb) * 0.5f;
        shape.m_p.Set(middle.x, middle.y);
        shape.m_radius = scaled;
        CreateFixture(shape);
        return;
    }
    const Vector2 side = Vector2::Perpendicular(spine.Normalized()) * scaled;
    // A capsule becomes a rectangle along the spine plus a circle at each end, three fixtures in
    // all.
    const Vector2 box[4] = {pa - side, pb - side, pb + side, pa + side};
    if (!CreatePolygon(box, 4)) {
        _refused = true;
        return;
    }
    for (Vector2 end : {pa, pb}) {
        b2CircleShape shape;
        shape.m_p.Set(end.x, end.y);
        shape.m_radius = scaled;
        CreateFixture(shape);
    }
}

void ShapeBuilder2D::AddEdges(const std::vector<Vector2>& points, float radius) {
    if (_refused) return;
    const float scaled = radius * _scale;
    if (!Usable(scaled) || scaled < 0.0f) {
        _refused = true;
        return;
    }
    int made = 0;
    // The path stays open: n points give at most n - 1 edges, with none from the last point back
    // to the first.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 a = _toBody.Apply(points[i]), b = _toBody.Apply(points[i + 1]);
        if (!Usable(a) || !Usable(b)) {
            _refused = true;
            return;
        }
        // Edges too short for Box2D to tell their ends apart are skipped; if no edge remains, the
        // path is refused.
        if ((b - a).Magnitude() <= b2_linearSlop) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
        // Box2D's own skin, plus the rounding asked for.
        shape.m_radius = b2_polygonRadius + scaled;
        CreateFixture(shape);
        ++made;
    }
    if (made == 0) _refused = true;
}

// Returns false without setting _refused, so the caller decides: AddPolygon tolerates lost
// slivers, while AddConvex and AddCapsule refuse.
bool ShapeBuilder2D::CreatePolygon(const Vector2* bodyPoints, int count) {
    for (int i = 0; i < count; ++i)
        if (!Usable(bodyPoints[i])) return false;
    b2Vec2 hull[b2_maxPolygonVertices];
    const int hullCount = ConvexHull(bodyPoints, count, hull);
    if (hullCount < 3) return false;
    b2PolygonShape shape;
    shape.Set(hull, hullCount);
    CreateFixture(shape);
    return true;
}

void ShapeBuilder2D::CreateFixture(const b2Shape& shape) {
    b2FixtureDef def;
    // Box2D clones the shape inside its CreateFixture, so callers can pass one from their stack.
    // The body's world must not be in the middle of a step, when Box2D forbids adding fixtures.
    def.shape = &shape;
    // Unit density spreads the body's mass by area; the body scales it to its own mass.
    def.density = 1.0f;
    def.friction = _collider._material.friction;
    def.restitution = _collider._material.bounciness;
    def.isSensor = _collider._isTrigger;
    // Leads from a fixture back to its collider as a raw pointer, so the collider must outlive its
    // fixtures.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&_collider);
    _collider._fixtures.push_back(_body->CreateFixture(&def));
    ++_created;
}

} // namespace Engine::internal
