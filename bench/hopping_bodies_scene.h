#pragma once

// Hopping dynamic bodies, for the physics and frame benchmarks (the farm itself is in
// farm_bench.cpp): actors with a dynamic body, a solid box or circle, a trigger circle around it
// and a component with a frame hook that hops now and then, standing on six platforms under
// gravity or stacked in a pile. Built through the engine or through Box2D alone: the same bodies,
// shapes and settings, created in the same order (Box2D's tree, and so its speed, depends on the
// order proxies arrive in).

#include <cstdint>
#include <vector>

class b2Body;
class b2World;

namespace Engine {
class Rigidbody2D;
}

namespace bench {

enum class PlayAreaLayout { Platforms, Pile };

// One physics step, and the solver iterations the engine uses.
inline constexpr float kPlayAreaStep = 0.02f;
inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;

// Whether actor `index` hops at tick `tick` (a step or a frame): each one every 2.4 s, spread out.
bool HopsAt(int index, std::int64_t tick);
// The hop's impulse, in newton-seconds, for a 1 kg actor: about 0.8 m up.
inline constexpr float kHopImpulse = 4.0f;

// Builds the area in the current engine runtime; the actors' bodies in creation order.
void BuildEnginePlayArea(PlayAreaLayout layout, int actors, std::vector<Engine::Rigidbody2D*>& bodies);
void BuildBox2DPlayArea(b2World& world, PlayAreaLayout layout, int actors, std::vector<b2Body*>& bodies);

// Steps to run before measuring, so that actors stand (or the pile has settled).
int SettleSteps(PlayAreaLayout layout);

} // namespace bench
