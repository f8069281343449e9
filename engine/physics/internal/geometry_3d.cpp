/*
 * Tests spheres, boxes and capsules for overlap, casts rays at them and computes their bounding
 * boxes. A solid is a tagged value, so each query switches on its kind and reads just the fields
 * that kind fills. Overlap reduces a sphere or capsule to a spine with a radius and compares
 * distances, while two boxes go through a separating-axis test. Ray casts solve for the first
 * entry point from outside and then apply the distance limit. Nothing is kept between calls.
 */
#include "engine/physics/internal/geometry_3d.h"

#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine::internal {

namespace {

// Absolute slack added to the overlap limits, so that surfaces which touch exactly still overlap
// when rounding leaves a tiny gap.
constexpr float kTouch = 1e-5f;

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float length = ab.SqrMagnitude();
    // A sphere's spine has both ends at one point; returning it here avoids a division by zero.
    if (length <= 0.0f) return a;
    return a + ab * Mathf::Clamp01(Vector3::Dot(p - a, ab) / length);
}

// Distance between the closest points of two segments.
float SegmentSegmentDistance(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    // Segments shorter than about 1e-6 are treated as points, because the divisions by a and e
    // below would blow up.
    if (a <= 1e-12f && e <= 1e-12f) return Vector3::Distance(p1, p2);
    if (a <= 1e-12f) {
        t = Mathf::Clamp01(f / e);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= 1e-12f) {
            s = Mathf::Clamp01(-c / a);
        } else {
            const float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // Parallel segments make denom zero, so s starts at 0 and the clamping of t corrects
            // it. For (0,0,0)-(2,0,0) and (3,1,0)-(5,1,0), t comes out as -1.5, is clamped to 0,
            // and s is solved again as 6/4, clamped to 1: the distance is the square root of 2.
            s = denom > 1e-12f ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s has to be solved again for
            // that end.
            if (t < 0.0f)
                t = 0.0f, s = Mathf::Clamp01(-c / a);
            else if (t > 1.0f)
                t = 1.0f, s = Mathf::Clamp01((b - c) / a);
        }
    }
    return Vector3::Distance(p1 + d1 * s, p2 + d2 * t);
}

// Projects onto the box axes. The results are true distances only while the axes are unit length
// and perpendicular.
Vector3 ToBox(const Solid3D& box, Vector3 p) {
    const Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}

float PointBoxDistance(const Solid3D& box, Vector3 p) {
    const Vector3 local = ToBox(box, p);
    float sq = 0;
    for (int i = 0; i < 3; ++i) {
        // An axis on which the point lies within the box adds nothing, so a point inside has
        // distance 0. With half extents of 1, the local point (2, 0.5, -3) exceeds by 1 and 2,
        // giving the square root of 5.
        const float excess = std::fabs(local[i]) - box.half[i];
        if (excess > 0) sq += excess * excess;
    }
    return std::sqrt(sq);
}

// The distance from a point moving along a segment to a convex box is convex in the segment's
// parameter, so a ternary search finds its minimum.
float SegmentBoxDistance(const Solid3D& box, Vector3 a, Vector3 b) {
    float lo = 0, hi = 1;
    // Each pass keeps two thirds of the range; after 60 passes about 3e-11 of it is left, finer
    // than a float can resolve near 1.
    for (int i = 0; i < 60; ++i) {
        const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (PointBoxDistance(box, Vector3::LerpUnclamped(a, b, m1)) <=
            PointBoxDistance(box, Vector3::LerpUnclamped(a, b, m2)))
            hi = m2;
        else
            lo = m1;
    }
    return PointBoxDistance(box, Vector3::LerpUnclamped(a, b, (lo + hi) * 0.5f));
}

bool BoxBox(const Solid3D& a, const Solid3D& b) {
    // Separating axes: the 3 faces of each and the 9 cross products of their edges.
    Vector3 axes[15];
    int count = 0;
    for (int i = 0; i < 3; ++i) axes[count++] = a.axes[i];
    for (int i = 0; i < 3; ++i) axes[count++] = b.axes[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vector3 cross = Vector3::Cross(a.axes[i], b.axes[j]);
            // Parallel edges give a cross product near zero that has no usable direction; the face
            // axes already cover that case.
            if (cross.SqrMagnitude() > 1e-10f) axes[count++] = cross.Normalized();
        }
    const Vector3 between = b.center - a.center;
    for (int k = 0; k < count; ++k) {
        const Vector3 axis = axes[k];
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::fabs(Vector3::Dot(a.axes[i], axis));
            rb += b.half[i] * std::fabs(Vector3::Dot(b.axes[i], axis));
        }
        // Along an axis each box reaches ra or rb from its centre. Centres 2.5 apart on x with
        // half extents of 1 leave a gap, since 2.5 > 1 + 1, and one gap is enough to prove the
        // boxes apart.
        if (std::fabs(Vector3::Dot(between, axis)) > ra + rb + kTouch) return false;
    }
    return true;
}

// Solves the quadratic with a leading factor of 1, so direction must be unit length. On failure t
// is left untouched.
bool RaySphere(Vector3 center, float radius, Vector3 origin, Vector3 direction, float& t) {
    const Vector3 m = origin - center;
    const float c = m.SqrMagnitude() - radius * radius;
    if (c <= 0.0f) return false; // starts inside
    const float b = Vector3::Dot(m, direction);
    if (b > 0.0f) return false;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    // The smaller root is the entry point. From (-3,0,0) along +x at a unit sphere on the origin,
    // b is -3, c is 8, the discriminant is 1 and t is 2.
    t = -b - std::sqrt(discriminant);
    return true;
}

} // namespace

Solid3D Solid3D::Sphere(Vector3 center, float radius) {
    Solid3D s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

Solid3D Solid3D::Box(Vector3 center, const Vector3 axes[3], Vector3 half) {
    Solid3D s;
    s.kind = Kind::Box;
    s.center = center;
    for (int i = 0; i < 3; ++i) s.axes[i] = axes[i];
    s.half = half;
    return s;
}

Solid3D Solid3D::Capsule(Vector3 p0, Vector3 p1, float radius) {
    Solid3D s;
    s.kind = Kind::Capsule;
    s.center = (p0 + p1) * 0.5f;
    s.p0 = p0;
    s.p1 = p1;
    s.radius = radius;
    return s;
}

Bounds BoundsOf(const Solid3D& solid) {
    Bounds bounds;
    switch (solid.kind) {
    case Solid3D::Kind::Sphere: return Bounds(solid.center, Vector3::One() * (2.0f * solid.radius));
    case Solid3D::Kind::Box: {
        Vector3 extents;
        // Each turned axis adds its absolute share to every world axis. A box with half extents of
        // 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x.
        for (int i = 0; i < 3; ++i)
            extents += Vector3(std::fabs(solid.axes[i].x), std::fabs(solid.axes[i].y), std::fabs(solid.axes[i].z)) *
                       solid.half[i];
        return Bounds(solid.center, extents * 2.0f);
    }
    case Solid3D::Kind::Capsule: {
        const Vector3 r = Vector3::One() * solid.radius;
        bounds.SetMinMax(Vector3::Min(solid.p0, solid.p1) - r, Vector3::Max(solid.p0, solid.p1) + r);
        return bounds;
    }
    }
    return bounds;
}

bool Overlaps(const Solid3D& a, const Solid3D& b) {
    using Kind = Solid3D::Kind;
    if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxBox(a, b);
    // Swapping puts the box first. It recurses once at most, because two boxes have already
    // returned.
    if (b.kind == Kind::Box) return Overlaps(b, a);
    // From here b is a sphere or a capsule: a spine (a point for a sphere) with a radius.
    const Vector3 b0 = b.kind == Kind::Sphere ? b.center : b.p0;
    const Vector3 b1 = b.kind == Kind::Sphere ? b.center : b.p1;
    switch (a.kind) {
    case Kind::Box: return SegmentBoxDistance(a, b0, b1) <= b.radius + kTouch;
    case Kind::Sphere:
        return Vector3::Distance(a.center, ClosestOnSegment(a.center, b0, b1)) <= a.radius + b.radius + kTouch;
    case Kind::Capsule: return SegmentSegmentDistance(a.p0, a.p1, b0, b1) <= a.radius + b.radius + kTouch;
    }
    return false;
}

// Read distance and normal only after a true result: normal can be written before the distance
// limit rejects the hit.
bool Raycast(const Solid3D& solid, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal) {
    float t = 0;
    switch (solid.kind) {
    case Solid3D::Kind::Sphere:
        if (!RaySphere(solid.center, solid.radius, origin, direction, t)) return false;
        normal = (origin + direction * t - solid.center).Normalized();
        break;
    case Solid3D::Kind::Box: {
        const Vector3 o = ToBox(solid, origin);
        const Vector3 d(Vector3::Dot(direction, solid.axes[0]), Vector3::Dot(direction, solid.axes[1]),
                        Vector3::Dot(direction, solid.axes[2]));
        float enter = -Mathf::Infinity, exit = Mathf::Infinity;
        int enterAxis = -1;
        float enterSign = 0;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to a pair of faces either stays between them or misses the box;
            // dividing by d[i] would be meaningless.
            if (std::fabs(d[i]) < 1e-12f) {
                if (std::fabs(o[i]) > solid.half[i]) return false;
                continue;
            }
            float nearT = (-solid.half[i] - o[i]) / d[i], farT = (solid.half[i] - o[i]) / d[i];
            float sign = -1.0f;
            // Moving towards negative coordinates, the ray meets the positive face first, so the
            // two times swap and the normal's sign turns positive.
            if (nearT > farT) std::swap(nearT, farT), sign = 1.0f;
            if (nearT > enter) enter = nearT, enterAxis = i, enterSign = sign;
            exit = std::min(exit, farT);
            // The ray is inside the box only while it is between all three pairs of faces, so
            // entering one after leaving another is a miss.
            if (enter > exit) return false;
        }
        if (enterAxis < 0 || enter <= 0.0f) return false; // starts inside
        t = enter;
        normal = solid.axes[enterAxis] * enterSign;
        break;
    }
    case Solid3D::Kind::Capsule: {
        // Checked against the whole capsule first, since a start between the ends can lie outside
        // both end spheres tested below.
        if (Vector3::Distance(origin, ClosestOnSegment(origin, solid.p0, solid.p1)) <= solid.radius) return false;
        bool found = false;
        float best = Mathf::Infinity;
        Vector3 bestNormal;
        // The side: an infinite cylinder around the spine, kept between its ends.
        const Vector3 axis = solid.p1 - solid.p0;
        const float length = axis.Magnitude();
        if (length > 1e-6f) {
            const Vector3 unit = axis / length;
            const Vector3 m = origin - solid.p0;
            // Removing the part along the spine turns the cylinder into a circle. The remaining
            // direction is no longer unit length, hence the factor a in the quadratic.
            const Vector3 dPerp = direction - unit * Vector3::Dot(direction, unit);
            const Vector3 mPerp = m - unit * Vector3::Dot(m, unit);
            const float a = dPerp.SqrMagnitude(), b = Vector3::Dot(mPerp, dPerp),
                        c = mPerp.SqrMagnitude() - solid.radius * solid.radius;
            const float discriminant = b * b - a * c;
            if (a > 1e-12f && discriminant >= 0.0f) {
                const float tc = (-b - std::sqrt(discriminant)) / a;
                const float along = Vector3::Dot(m + direction * tc, unit);
                // Hits beyond either end of the spine belong to the end spheres, not to the side.
                if (tc >= 0.0f && along >= 0.0f && along <= length) {
                    found = true;
                    best = tc;
                    const Vector3 p = origin + direction * tc;
                    bestNormal = (p - (solid.p0 + unit * along)).Normalized();
                }
            }
        }
        for (Vector3 end : {solid.p0, solid.p1}) {
            float te = 0;
            // The nearest hit wins, which also discards the parts of the end spheres buried inside
            // the capsule: the ray reaches the outer surface before them.
            if (RaySphere(end, solid.radius, origin, direction, te) && te < best) {
                found = true;
                best = te;
                bestNormal = (origin + direction * te - end).Normalized();
            }
        }
        if (!found) return false;
        t = best;
        normal = bestNormal;
        break;
    }
    }
    if (t > maxDistance) return false;
    distance = t;
    return true;
}

} // namespace Engine::internal
