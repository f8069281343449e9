/*
 * Answers geometric questions about the world: rays, swept shapes, overlaps, bounds and distances.
 * The world queries check their input, ask Box2D for the fixtures whose boxes come near, drop
 * those that Accepts refuses and then test the exact shape. A collider can own several fixtures,
 * so ray and sweep hits pass through FinishHits and overlaps through AddUnique, which leave one
 * entry per collider. The distance work treats a shape as a core of points plus a radius, so the
 * same code serves circles, edges and polygons. Caller-supplied result vectors are cleared before
 * the input is checked, so a refused query leaves them empty.
 */
#include "engine/physics/internal/world_2d.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/internal/box2d_bridge.h"
#include "engine/physics/rigidbody_2d.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::internal {

// The collider must not be null: it is dereferenced once the filter asks for a layer or depth, and
// the queries test the pointer before they call this.
bool World2D::Accepts(const ContactFilter2D& filter, const Collider2D* collider) const {
    if (filter.IsFilteringTrigger(collider)) return false;
    // Only look at the object when the filter asks something of it.
    const bool allLayers = !filter.useLayerMask || filter.layerMask == LayerMask::Everything;
    // A mask of Everything counts as no mask, so a filter with neither a narrower mask nor a depth
    // range is settled by the trigger test alone.
    if (allLayers && !filter.useDepth) return true;
    const GameObject* object = collider->GetGameObject();
    return !filter.IsFilteringLayerMask(object) && !filter.IsFilteringDepth(object);
}

namespace {

// Longest ray or cast; an infinite distance is taken as this.
constexpr float kMaxQueryLength = 1.0e6f;
// Query shapes that come this close to a collider overlap it.
constexpr float kTouchTolerance = 1.0e-4f;
// Steps a sweep may take toward one fixture. One that has not come within kTouchTolerance by then
// counts as a miss.
constexpr int kMaxCastIterations = 32;

// Radius around the shape's core: a circle's own, an edge's rounding; polygons have none (Box2D's
// contact skin is not part of the shape).
float SurfaceRadius(const b2Shape* shape) {
    // A polygon's m_radius is just b2_polygonRadius, which the subtraction below turns into 0.
    // Whatever an edge has beyond that skin is its rounding and stays.
    if (shape->GetType() == b2Shape::e_circle) return shape->m_radius;
    return std::max(0.0f, shape->m_radius - b2_polygonRadius);
}

// Strips the radius so that distances run between cores and callers subtract SurfaceRadius
// themselves. The proxy points at the shape's own vertices instead of copying them, so it must not
// outlive the shape. Child 0 is the whole shape for circles, edges and polygons.
void CoreProxy(const b2Shape* shape, b2DistanceProxy& proxy) {
    proxy.Set(shape, 0);
    proxy.m_radius = 0.0f;
}

// Closest points between `proxy` placed at `transform` and the core of `fixture`'s shape.
b2DistanceOutput CoreDistance(const b2DistanceProxy& proxy, const b2Transform& transform, const b2Fixture* fixture) {
    b2DistanceInput input;
    input.proxyA = proxy;
    CoreProxy(fixture->GetShape(), input.proxyB);
    input.transformA = transform;
    input.transformB = fixture->GetBody()->GetTransform();
    // Without radii the output keeps the core points and their distance, from which callers derive
    // surface points. Cores that overlap give a distance of 0, not a depth.
    input.useRadii = false;
    b2SimplexCache cache;
    // A count of 0 tells b2Distance that there is no earlier simplex to start from; an unset count
    // would be read as one.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output;
}

// Orders by distance and then by lower instance id, so equally distant hits come out the same way
// whatever order Box2D found them in.
bool HitBefore(const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
}

// Box2D reports fixtures, so a collider made of several can turn up several times in one query.
// The search is linear in the results found so far.
void AddUnique(std::vector<Collider2D*>& results, Collider2D* collider) {
    if (std::find(results.begin(), results.end(), collider) == results.end()) results.push_back(collider);
}

// Keeps one hit per collider, the nearest (of equally near ones the first found), and puts
// them nearest first. Done once at the end: a crowd gives hundreds of hits, and looking for
// each one's collider among those found before made a query quadratic.
void FinishHits(std::vector<RaycastHit2D>& results) {
    if (results.size() > 1) {
        // Sorting by id first brings a collider's hits together, which std::unique needs. Hits of
        // id 7 at 3, id 4 at 2 and id 7 at 1 become 4 at 2, 7 at 1, 7 at 3; the last is dropped,
        // and the final sort gives 7 at 1, then 4 at 2. The sort must be stable for the first
        // found of equal hits to survive.
        std::stable_sort(results.begin(), results.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
            const std::int64_t ia = a.collider->GetInstanceID(), ib = b.collider->GetInstanceID();
            return ia != ib ? ia < ib : a.distance < b.distance;
        });
        results.erase(std::unique(results.begin(), results.end(),
                                  [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.collider == b.collider; }),
                      results.end());
    }
    std::sort(results.begin(), results.end(), HitBefore);
}

// Fills in only whose hit it is. Point, normal, distance and fraction keep their defaults until
// the caller sets them; a ray that starts inside a collider leaves distance and fraction that way.
RaycastHit2D MakeHit(Collider2D* collider) {
    RaycastHit2D hit;
    hit.collider = collider;
    hit.rigidbody = collider->AttachedRigidbody();
    hit.transform = collider->GetTransform();
    return hit;
}

// World box around the placed core, grown by the radius on every side. The proxy needs at least
// one vertex, since the first one seeds both corners.
b2AABB ProxyBounds(const b2DistanceProxy& proxy, float radius, const b2Transform& xf) {
    b2AABB box;
    box.lowerBound = box.upperBound = b2Mul(xf, proxy.m_vertices[0]);
    for (int i = 1; i < proxy.m_count; ++i) {
        const b2Vec2 v = b2Mul(xf, proxy.m_vertices[i]);
        box.lowerBound = b2Min(box.lowerBound, v);
        box.upperBound = b2Max(box.upperBound, v);
    }
    const b2Vec2 r(radius, radius);
    box.lowerBound -= r;
    box.upperBound += r;
    return box;
}

bool CheckQuery(const char* what, Vector2 origin, float distance) {
    // NaN has to be caught here, because it compares false with everything and would pass the
    // negative test below. An infinite distance passes both and is cut to kMaxQueryLength by the
    // query.
    if (!InRange(origin) || std::isnan(distance)) {
        Debug::LogError(format("[Physics2D] {} refused: the origin is out of range or not a number", what));
        return false;
    }
    if (distance < 0.0f) {
        Debug::LogError(format("[Physics2D] {} refused: distance {} is negative", what, distance));
        return false;
    }
    return true;
}

// Gathers every accepted fixture along the ray, in the order Box2D meets them, which is not by
// distance; FinishHits sorts them afterwards. It holds references, so it may live only as long as
// the call that made it.
class RayCallback final : public b2RayCastCallback {
public:
    RayCallback(const World2D& world, const ContactFilter2D& filter, const Collider2D* ignore, float length,
                std::vector<RaycastHit2D>& results)
        : _world(world), _filter(filter), _ignore(ignore), _length(length), _results(results) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* collider = ColliderOf(fixture);
        // Returning -1 makes Box2D carry on as if the fixture were not there, so a refused
        // collider does not hide those behind it.
        if (!collider || collider == _ignore || !_world.Accepts(_filter, collider)) return -1.0f;
        if (_filter.IsFilteringNormalAngle(FromB2(normal))) return -1.0f;
        RaycastHit2D hit = MakeHit(collider);
        hit.point = hit.centroid = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        // Box2D's fraction is a share of the ray's length: 0.25 of a ray 8 long is a distance of
        // 2.
        hit.distance = fraction * _length;
        _results.push_back(hit);
        // 1 keeps the ray at full length so that farther fixtures are still reported. Returning
        // the fraction would cut the ray off at this hit.
        return 1.0f;
    }

private:
    const World2D& _world;
    const ContactFilter2D& _filter;
    const Collider2D* _ignore;
    float _length;
    std::vector<RaycastHit2D>& _results;
};

} // namespace

int World2D::Raycast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                     std::vector<RaycastHit2D>& results, const Collider2D* ignore) {
    results.clear();
    if (!CheckQuery("Raycast", origin, distance) || !Finite(direction)) return 0;
    const Vector2 unit = direction.Normalized();
    const float length = std::min(distance, kMaxQueryLength);
    // A ray that starts inside a collider hits it where it starts.
    b2AABB at;
    at.lowerBound = ToB2(origin) - b2Vec2(b2_epsilon, b2_epsilon);
    at.upperBound = ToB2(origin) + b2Vec2(b2_epsilon, b2_epsilon);
    // Box2D's ray cast reports no circle or polygon that the ray starts in, so those are looked up
    // separately. The tiny box only finds candidates; TestPoint decides.
    QueryAABB(*_world, at, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || collider == ignore || !Accepts(filter, collider) || !fixture->TestPoint(ToB2(origin))) return;
        // There is no surface at the start point, so the normal simply faces back along the ray.
        // It still has to pass the filter's normal angle.
        const Vector2 normal = -unit;
        if (filter.IsFilteringNormalAngle(normal)) return;
        RaycastHit2D hit = MakeHit(collider);
        hit.point = hit.centroid = origin;
        hit.normal = normal;
        results.push_back(hit);
    });
    // Box2D requires a ray with some length. With a zero direction or distance, only the colliders
    // around the origin are reported.
    if (unit.SqrMagnitude() > 0.0f && length > 0.0f) {
        RayCallback callback(*this, filter, ignore, length, results);
        _world->RayCast(&callback, ToB2(origin), ToB2(origin + unit * length));
    }
    FinishHits(results);
    return static_cast<int>(results.size());
}

RaycastHit2D World2D::RaycastFirst(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter) {
    // Runs the full query and overwrites _scratchHits, so hits a caller still holds there are
    // lost.
    Raycast(origin, direction, distance, filter, _scratchHits);
    return _scratchHits.empty() ? RaycastHit2D() : _scratchHits.front();
}

// Sweeps a core with a radius in a straight line, without turning it, and records where it first
// touches each fixture. With `append` the earlier results stay and are merged with the new ones,
// which lets BodyCast add up its fixtures.
int World2D::CastProxy(const b2DistanceProxy& proxy, float radius, const b2Transform& start, Vector2 direction,
                       float distance, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                       const Rigidbody2D* ignoreBody, bool append) {
    if (!append) results.clear();
    const Vector2 unit = direction.Normalized();
    const float length = std::min(distance, kMaxQueryLength);
    const b2Vec2 translation = ToB2(unit * length);
    b2Transform end = start;
    end.p += translation;
    b2AABB box;
    // The shape only slides, so the box around its start and end also covers everything between
    // them.
    box.Combine(ProxyBounds(proxy, radius, start), ProxyBounds(proxy, radius, end));
    QueryAABB(*_world, box, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || (ignoreBody && collider->_body == ignoreBody) || !Accepts(filter, collider)) return;
        b2DistanceInput input;
        input.proxyA = proxy;
        CoreProxy(fixture->GetShape(), input.proxyB);
        input.transformB = fixture->GetBody()->GetTransform();
        input.useRadii = false;
        const float radii = radius + SurfaceRadius(fixture->GetShape());
        b2SimplexCache cache;
        // Cleared once per fixture, not per step: each later b2Distance call starts from the
        // simplex of the step before, which is close to the new one.
        cache.count = 0;
        b2DistanceOutput output;
        // Conservative advancement: the gap is convex along a straight sweep, so stepping to where
        // its tangent reaches zero never passes the first touch.
        float t = 0.0f;
        bool hit = false;
        for (int iteration = 0; iteration < kMaxCastIterations; ++iteration) {
            input.transformA = start;
            input.transformA.p += t * translation;
            b2Distance(&output, &cache, &input);
            // A circle of radius 0.5 cast 10 to the right at a box face 5 away: distance 5 leaves
            // a gap of 4.5, closing is 10, so t becomes 0.45. There the distance is 0.5 and the
            // gap 0: a hit at distance 4.5.
            const float gap = output.distance - radii;
            if (gap <= kTouchTolerance) {
                hit = true;
                break;
            }
            // The distance cannot be 0 here, since the gap is above the tolerance and the radii
            // are not negative.
            const b2Vec2 towards = (1.0f / output.distance) * (output.pointB - output.pointA);
            const float closing = b2Dot(translation, towards);
            // The sweep runs alongside the shape or away from it, and as the gap is convex it will
            // not shrink later. A sweep of zero length also ends here, after its start was tested
            // for touching.
            if (closing <= 0.0f) break;
            t += gap / closing;
            // The touch would lie beyond the end of the sweep.
            if (t > 1.0f) break;
        }
        if (!hit) return;
        // Cores that already meet give no direction between them, so the cast's own is used and
        // the normal faces against it.
        const Vector2 towards =
            output.distance > b2_epsilon ? FromB2((1.0f / output.distance) * (output.pointB - output.pointA)) : unit;
        const Vector2 normal = -towards;
        if (filter.IsFilteringNormalAngle(normal)) return;
        RaycastHit2D result = MakeHit(collider);
        // pointB lies on the core, so it is moved back to the surface. For a circle of radius 1 at
        // (5, 0) hit from the left, pointB is (5, 0) and the hit point (4, 0).
        result.point = FromB2(output.pointB) - towards * SurfaceRadius(fixture->GetShape());
        result.normal = normal;
        result.centroid = FromB2(start.p) + unit * (t * length);
        result.fraction = t;
        result.distance = t * length;
        results.push_back(result);
    });
    FinishHits(results);
    return static_cast<int>(results.size());
}

int World2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, const ContactFilter2D& filter,
                        std::vector<RaycastHit2D>& results) {
    results.clear();
    if (!CheckQuery("CircleCast", origin, distance) || !Finite(direction)) return 0;
    // Written as a negated test so that NaN is refused as well.
    if (!(radius >= 0.0f)) {
        Debug::LogError(format("[Physics2D] CircleCast refused: radius {} must be 0 or more", radius));
        return 0;
    }
    // A circle is a single point with a radius. The proxy keeps a pointer to `center`, which must
    // therefore stay alive until CastProxy returns.
    const b2Vec2 center(0.0f, 0.0f);
    b2DistanceProxy proxy;
    proxy.Set(&center, 1, 0.0f);
    b2Transform start(ToB2(origin), b2Rot(0.0f));
    return CastProxy(proxy, std::min(radius, kMaxQueryLength), start, direction, distance, filter, results, nullptr,
                     false);
}

int World2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                     const ContactFilter2D& filter, std::vector<RaycastHit2D>& results) {
    results.clear();
    if (!CheckQuery("BoxCast", origin, distance) || !Finite(direction) || !Finite(angle)) return 0;
    if (!(size.x >= 0.0f && size.y >= 0.0f)) {
        Debug::LogError(format("[Physics2D] BoxCast refused: size {} must not be negative", size.ToString()));
        return 0;
    }
    // Half sizes, capped so that an infinite size still gives finite corners. The angle is in
    // degrees and is turned into radians for Box2D below.
    const float hx = std::min(size.x, kMaxQueryLength) * 0.5f, hy = std::min(size.y, kMaxQueryLength) * 0.5f;
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2DistanceProxy proxy;
    proxy.Set(corners, 4, 0.0f);
    b2Transform start(ToB2(origin), b2Rot(angle * Mathf::Deg2Rad));
    return CastProxy(proxy, 0.0f, start, direction, distance, filter, results, nullptr, false);
}

int World2D::BodyCast(const Rigidbody2D& body, Vector2 direction, float distance, const ContactFilter2D& filter,
                      std::vector<RaycastHit2D>& results) {
    results.clear();
    // A body without a Box2D body, or with a disabled one, hits nothing, and no error is logged.
    if (!body._b2Body || !body._b2Body->IsEnabled()) return 0;
    if (!CheckQuery("Rigidbody2D.Cast", body.Position(), distance) || !Finite(direction)) return 0;
    const b2Transform& xf = body._b2Body->GetTransform();
    for (const Collider2D* collider : body._attached)
        for (const b2Fixture* fixture : collider->_fixtures) {
            // Each fixture is swept on its own from the body's transform, since its vertices are
            // in body space. Passing the body keeps its own colliders out of the hits.
            b2DistanceProxy proxy;
            CoreProxy(fixture->GetShape(), proxy);
            CastProxy(proxy, SurfaceRadius(fixture->GetShape()), xf, direction, distance, filter, results, &body, true);
        }
    FinishHits(results);
    return static_cast<int>(results.size());
}

// Meets a ray in 3D with flat colliders, each at its object's z, and keeps the one reached first.
// From z -10 along (0.6, 0, 0.8), a collider at z 0 has t = 12.5, so it is tested at x = 7.5 from
// the origin.
RaycastHit2D World2D::GetRayIntersection(const Ray& ray, float distance, const ContactFilter2D& filter) {
    const Vector3 o = ray.origin, d = ray.direction;
    if (!InRange(o.Xy()) || !std::isfinite(o.z) || !Finite(d.Xy()) || !std::isfinite(d.z) || std::isnan(distance) ||
        distance < 0.0f) {
        Debug::LogError("[Physics2D] GetRayIntersection refused: the ray or distance is out of range or not a number");
        return {};
    }
    // A ray along the world's plane crosses no collider's plane.
    if (std::fabs(d.z) < 1e-6f) return {};
    const float length = std::min(distance, kMaxQueryLength);
    const Vector3 far = o + d * length;
    // Each collider may have another z and so another crossing point, so the box covers the ray's
    // whole path seen in the x-y plane.
    b2AABB box;
    box.lowerBound = b2Vec2(std::min(o.x, far.x), std::min(o.y, far.y)) - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = b2Vec2(std::max(o.x, far.x), std::max(o.y, far.y)) + b2Vec2(b2_epsilon, b2_epsilon);
    RaycastHit2D best;
    float bestT = 0.0f;
    QueryAABB(*_world, box, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || !Accepts(filter, collider)) return;
        // Each collider lies in the plane of its object's z.
        const float t = (collider->GetTransform()->Position().z - o.z) / d.z;
        // Leaves out planes behind the origin or past the end. The negated form drops a NaN as
        // well.
        if (!(t >= 0.0f && t <= length)) return;
        const Vector3 p = o + d * t;
        if (!fixture->TestPoint(b2Vec2(p.x, p.y))) return;
        // The smaller t wins, and at equal t the lower instance id, so the result does not depend
        // on the order of the candidates.
        if (best.collider && (t > bestT || (t == bestT && best.collider->GetInstanceID() < collider->GetInstanceID())))
            return;
        best = MakeHit(collider);
        best.point = best.centroid = p.Xy();
        best.normal = Vector2(-d.x, -d.y).Normalized();
        best.distance = t;
        best.fraction = length > 0.0f ? t / length : 0.0f;
        bestT = t;
    });
    return best;
}

int World2D::OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    results.clear();
    if (!InRange(point)) {
        Debug::LogError("[Physics2D] OverlapPoint refused: the point is out of range or not a number");
        return 0;
    }
    b2AABB at;
    at.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
    at.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
    // The box query may return fixtures that are merely near, so TestPoint has the last word.
    // Box2D's edges contain no point and are not found this way.
    QueryAABB(*_world, at, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (collider && Accepts(filter, collider) && fixture->TestPoint(ToB2(point))) AddUnique(results, collider);
    });
    std::sort(results.begin(), results.end(), CreatedBefore);
    return static_cast<int>(results.size());
}

int World2D::OverlapProxy(const b2DistanceProxy& proxy, float radius, const b2Transform& transform,
                          const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    results.clear();
    QueryAABB(*_world, ProxyBounds(proxy, radius, transform), [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || !Accepts(filter, collider)) return;
        const b2DistanceOutput output = CoreDistance(proxy, transform, fixture);
        // The gap between the surfaces is the core distance less both radii. A circle of radius 1
        // whose centre is 1.00005 from a box has a gap of 0.00005, within the tolerance, and
        // overlaps it.
        if (output.distance - radius - SurfaceRadius(fixture->GetShape()) <= kTouchTolerance)
            AddUnique(results, collider);
    });
    std::sort(results.begin(), results.end(), CreatedBefore);
    return static_cast<int>(results.size());
}

int World2D::OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                           std::vector<Collider2D*>& results) {
    results.clear();
    if (!InRange(center) || !(radius >= 0.0f)) {
        Debug::LogError(
            "[Physics2D] OverlapCircle refused: the centre is out of range or the radius is negative or not a number");
        return 0;
    }
    const b2Vec2 origin(0.0f, 0.0f);
    b2DistanceProxy proxy;
    // As in CircleCast, the proxy refers to the local point, which has to outlive the OverlapProxy
    // call.
    proxy.Set(&origin, 1, 0.0f);
    return OverlapProxy(proxy, std::min(radius, kMaxQueryLength), b2Transform(ToB2(center), b2Rot(0.0f)), filter,
                        results);
}

int World2D::OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                        std::vector<Collider2D*>& results) {
    results.clear();
    if (!InRange(center) || !Finite(angle) || !(size.x >= 0.0f && size.y >= 0.0f)) {
        Debug::LogError("[Physics2D] OverlapBox refused: the centre or angle is out of range or the size is negative");
        return 0;
    }
    const float hx = std::min(size.x, kMaxQueryLength) * 0.5f, hy = std::min(size.y, kMaxQueryLength) * 0.5f;
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2DistanceProxy proxy;
    proxy.Set(corners, 4, 0.0f);
    return OverlapProxy(proxy, 0.0f, b2Transform(ToB2(center), b2Rot(angle * Mathf::Deg2Rad)), filter, results);
}

// Adds to the results without clearing or sorting them, which its callers do around their loops
// over fixtures.
void World2D::OverlapShape(const b2Shape& shape, int child, const b2Transform& transform, const Collider2D& self,
                           const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    b2AABB box;
    shape.ComputeAABB(&box, transform, child);
    QueryAABB(*_world, box, [&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!collider || collider == &self || !Accepts(filter, collider)) return;
        // Colliders on the same body do not count as overlapping each other. A collider without a
        // body leaves out only itself.
        if (self._body && collider->_body == self._body) return;
        // As contacts see it: Box2D's skin included, so resting shapes count as overlapping.
        if (b2TestOverlap(&shape, child, fixture->GetShape(), 0, transform, fixture->GetBody()->GetTransform()))
            AddUnique(results, collider);
    });
}

int World2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results) {
    results.clear();
    for (const b2Fixture* fixture : collider._fixtures)
        if (fixture->GetBody()->IsEnabled())
            OverlapShape(*fixture->GetShape(), 0, fixture->GetBody()->GetTransform(), collider, filter, results);
    std::sort(results.begin(), results.end(), CreatedBefore);
    return static_cast<int>(results.size());
}

int World2D::OverlapBody(const Rigidbody2D& body, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    results.clear();
    if (!body._b2Body || !body._b2Body->IsEnabled()) return 0;
    // Another collider may overlap several of the body's fixtures; AddUnique works across the
    // whole loop, so it is listed once.
    for (const Collider2D* collider : body._attached)
        for (const b2Fixture* fixture : collider->_fixtures)
            OverlapShape(*fixture->GetShape(), 0, body._b2Body->GetTransform(), *collider, filter, results);
    std::sort(results.begin(), results.end(), CreatedBefore);
    return static_cast<int>(results.size());
}

// Joins the world boxes of the fixtures, flat at the object's z. A collider without fixtures gives
// an empty box at its object's position.
Engine::Bounds World2D::ColliderBounds(const Collider2D& collider) const {
    const Vector3 position = collider.GetTransform()->Position();
    Engine::Bounds bounds(position, Vector3::Zero());
    bool any = false;
    auto include = [&](b2Vec2 low, b2Vec2 high) {
        const Vector3 min(low.x, low.y, position.z), max(high.x, high.y, position.z);
        // The first box replaces the starting point. Merging with it would stretch the bounds to
        // the object's position even when the shape is offset from it.
        if (!any)
            bounds.SetMinMax(min, max);
        else
            bounds.SetMinMax(Vector3::Min(bounds.Min(), min), Vector3::Max(bounds.Max(), max));
        any = true;
    };
    for (const b2Fixture* fixture : collider._fixtures) {
        const b2Transform& xf = fixture->GetBody()->GetTransform();
        const b2Shape* shape = fixture->GetShape();
        const float r = SurfaceRadius(shape);
        // Starts inside out, so the first vertex sets both corners. A circle at (2, 3) with radius
        // 0.5 gives (1.5, 2.5) to (2.5, 3.5).
        b2Vec2 low(b2_maxFloat, b2_maxFloat), high(-b2_maxFloat, -b2_maxFloat);
        auto grow = [&](b2Vec2 v) {
            low = b2Min(low, v - b2Vec2(r, r));
            high = b2Max(high, v + b2Vec2(r, r));
        };
        switch (shape->GetType()) {
        case b2Shape::e_circle: grow(b2Mul(xf, static_cast<const b2CircleShape*>(shape)->m_p)); break;
        case b2Shape::e_edge: {
            const auto* edge = static_cast<const b2EdgeShape*>(shape);
            grow(b2Mul(xf, edge->m_vertex1));
            grow(b2Mul(xf, edge->m_vertex2));
            break;
        }
        case b2Shape::e_polygon: {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int i = 0; i < polygon->m_count; ++i) grow(b2Mul(xf, polygon->m_vertices[i]));
            break;
        }
        default: break;
        }
        include(low, high);
    }
    return bounds;
}

bool World2D::ColliderContains(const Collider2D& collider, Vector2 point) const {
    if (!Finite(point)) return false;
    // One fixture containing the point is enough. Edges contain none, so a collider made only of
    // edges answers false.
    for (const b2Fixture* fixture : collider._fixtures)
        if (fixture->TestPoint(ToB2(point))) return true;
    return false;
}

Vector2 World2D::ClosestPoint(const Collider2D& collider, Vector2 position) const {
    // The position itself is the answer when it is inside, when there are no fixtures, or when it
    // is out of range.
    if (!InRange(position) || collider._fixtures.empty() || ColliderContains(collider, position)) return position;
    const b2Vec2 point = ToB2(position);
    float best = b2_maxFloat;
    Vector2 closest = position;
    b2DistanceProxy pointProxy;
    pointProxy.Set(&point, 1, 0.0f);
    b2Transform identity;
    // The point is already in world space, so its proxy needs no placing.
    identity.SetIdentity();
    for (const b2Fixture* fixture : collider._fixtures) {
        const b2DistanceOutput output = CoreDistance(pointProxy, identity, fixture);
        const float r = SurfaceRadius(fixture->GetShape());
        // Compares surfaces, not cores, so a large circle can win over a nearer core. For a circle
        // of radius 1 at the origin and position (3, 0), the core distance is 3, `out` is (1, 0)
        // and the closest point (1, 0).
        if (output.distance - r < best) {
            best = output.distance - r;
            const b2Vec2 out = output.distance > b2_epsilon ? (1.0f / output.distance) * (output.pointA - output.pointB)
                                                            : b2Vec2(0.0f, 0.0f);
            closest = FromB2(output.pointB + r * out);
        }
    }
    return closest;
}

// Tries every pair of fixtures and keeps the smallest gap, so the cost grows with the product of
// their counts. If either collider has no fixtures, the result stays as constructed.
ColliderDistance2D World2D::Distance(const Collider2D& a, const Collider2D& b) {
    ColliderDistance2D result;
    for (const b2Fixture* fa : a._fixtures)
        for (const b2Fixture* fb : b._fixtures) {
            b2DistanceProxy proxyA;
            CoreProxy(fa->GetShape(), proxyA);
            const b2DistanceOutput output = CoreDistance(proxyA, fa->GetBody()->GetTransform(), fb);
            const float ra = SurfaceRadius(fa->GetShape()), rb = SurfaceRadius(fb->GetShape());
            // Goes below 0 only through the radii: two circles of radius 1 with centres 1.5 apart
            // give -0.5, while overlapping polygons give 0.
            const float gap = output.distance - ra - rb;
            if (result.isValid && gap >= result.distance) continue;
            // The direction from a to b, along which both points move from the cores to the
            // surfaces. It is zero when the cores meet, and the points then stay on the cores.
            const b2Vec2 n = output.distance > b2_epsilon ? (1.0f / output.distance) * (output.pointB - output.pointA)
                                                          : b2Vec2(0.0f, 0.0f);
            result.isValid = true;
            result.distance = gap;
            result.normal = FromB2(n);
            result.pointA = FromB2(output.pointA + ra * n);
            result.pointB = FromB2(output.pointB - rb * n);
        }
    return result;
}

} // namespace Engine::internal
