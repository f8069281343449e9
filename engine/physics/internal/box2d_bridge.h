#pragma once

// Engine-internal: small helpers between our types and Box2D's, shared by the 2D physics sources.

#include "engine/math/vector2.h"
#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>

namespace Engine::internal {

// Box2D keeps float precision well inside this range; farther out a pose is refused.
inline constexpr float kMaxCoordinate = 1.0e7f;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline bool Finite(float f) { return std::isfinite(f); }
inline bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool InRange(Vector2 v) {
    return Finite(v) && std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate;
}

inline Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

inline bool CreatedBefore(const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); }

template <typename F> class QueryCallback final : public b2QueryCallback {
public:
    explicit QueryCallback(F f) : _f(f) {}
    bool ReportFixture(b2Fixture* fixture) override {
        _f(fixture);
        return true;
    }

private:
    F _f;
};

// Calls f with every fixture whose fattened bounds overlap box.
template <typename F> void QueryAABB(b2World& world, const b2AABB& box, F f) {
    QueryCallback<F> callback(f);
    world.QueryAABB(&callback, box);
}

} // namespace Engine::internal
