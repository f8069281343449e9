/*
 * Ages and moves particles and gives birth to new ones, one time step per update. Play, Pause and
 * Stop set a state that Simulate reads: paused freezes everything, stopped lets living particles
 * finish, playing also advances the cycle clock and emits. A step handles the old particles first,
 * then fires bursts, then emits by rate, so newborns stay untouched until the next step. Both
 * kinds of birth go through Emit, which holds the maximum.
 */
#include "engine/render/particle_system.h"

#include "engine/assets/random.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float kGravity = 9.81f;

// Goes depth first, a parent before its descendants, and also looks below objects that have no
// particle system. The starting transform's own system is left to the caller.
void VisitChildren(Transform* transform, const auto& visit) {
    for (int i = 0; i < transform->ChildCount(); ++i) {
        Transform* child = transform->GetChild(i);
        if (auto* system = child->GetGameObject()->GetComponent<ParticleSystem>()) visit(*system);
        VisitChildren(child, visit);
    }
}

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Age as a share of life: a lifetime of 4 with 3 remaining gives 0.25. A lifetime of zero counts
// as finished, which avoids dividing by it.
float Fraction(float lifetime, float remaining) {
    return lifetime > 0 ? std::clamp(1 - remaining / lifetime, 0.0f, 1.0f) : 1.0f;
}

} // namespace

float MinMaxCurve::Evaluate() const {
    if (min == max) return min;
    return Random::Range(min, max);
}

Color MinMaxGradient::Evaluate() const {
    if (min == max) return min;
    return Color::Lerp(min, max, Random::Value());
}

float ParticleSystem::Particle::CurrentSize(const SizeOverLifetimeModule& module) const {
    if (!module.enabled) return size;
    return size * (module.start + (module.end - module.start) * Fraction(lifetime, remaining));
}

Color ParticleSystem::Particle::CurrentColor(const ColorOverLifetimeModule& module) const {
    if (!module.enabled) return color;
    return color * Color::Lerp(module.start, module.end, Fraction(lifetime, remaining));
}

template <typename F> void ParticleSystem::ForEach(bool withChildren, F&& call) {
    call(*this);
    if (withChildren && GetTransform()) VisitChildren(GetTransform(), call);
}

void ParticleSystem::OnEnable() {
    // The flag survives disabling, so enabling again does not restart the system. Children are
    // left out because each starts itself from its own OnEnable.
    if (_main.playOnAwake && !_playedOnAwake) {
        _playedOnAwake = true;
        Play(false);
    }
}

void ParticleSystem::OnUpdate() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        if (system._state == State::Stopped) {
            system._time = 0;
            // The range excludes its lower end, so it starts below zero to catch bursts at time 0;
            // the first step begins at 0 and would miss them. Resuming from a pause skips this and
            // keeps the clock.
            system.FireBursts(-1, 0);
        }
        system._state = State::Playing;
        system._emitting = true;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        if (system._state == State::Playing) system._state = State::Paused;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& system) {
        system._state = State::Stopped;
        system._emitting = false;
        system._emitDebt = 0;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system._particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) { system._particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const int most = std::max(_main.maxParticles, 0);
    // With 995 of 1000 alive, a request for 10 adds 5.
    const int added = std::min(count, std::max(0, most - ParticleCount()));
    if (added <= 0) return;
    if (_particles.capacity() < static_cast<std::size_t>(most)) _particles.reserve(static_cast<std::size_t>(most));
    const Transform* transform = GetTransform();
    const bool world = _main.simulationSpace == ParticleSystemSimulationSpace::World && transform;
    const float spread = std::clamp(Finite(_shape.angle, 0), 0.0f, 180.0f);
    const float radius = std::max(Finite(_shape.radius, 0), 0.0f);
    for (int i = 0; i < added; ++i) {
        Particle particle;
        // One fixed order of draws per particle, so equal runs draw alike.
        particle.lifetime = particle.remaining = std::max(Finite(_main.startLifetime.Evaluate(), 0), 0.0f);
        const float speed = Finite(_main.startSpeed.Evaluate(), 0);
        particle.size = std::max(Finite(_main.startSize.Evaluate(), 0), 0.0f);
        particle.rotation = Finite(_main.startRotation.Evaluate(), 0);
        particle.color = _main.startColor.Evaluate();
        const float turn = (spread > 0 ? Random::Range(-spread, spread) : 0.0f) * Mathf::Deg2Rad;
        Vector3 at;
        if (radius > 0) {
            // The square root spreads births evenly over the disc: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the area.
            const float around = Random::Range(0.0f, 2 * Mathf::PI), out = radius * std::sqrt(Random::Value());
            at = {out * std::cos(around), out * std::sin(around), 0};
        }
        Vector3 velocity(-std::sin(turn) * speed, std::cos(turn) * speed, 0);
        if (world) {
            at = transform->TransformPoint(at);
            velocity = transform->TransformDirection(velocity);
            particle.rotation += transform->EulerAngles().z;
        }
        particle.position = at;
        particle.velocity = velocity;
        _particles.push_back(particle);
    }
}

// Takes bursts in (from, to], so neighbouring steps do not fire one twice: a burst at 1 belongs to
// the step from 0.9 to 1, not to the one from 1 to 1.1.
void ParticleSystem::FireBursts(float from, float to) {
    if (!_emission.enabled) return;
    for (const Burst& burst : _emission.bursts)
        if (burst.time > from && burst.time <= to) Emit(burst.count);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (_state == State::Paused || !(deltaTime > 0) || !std::isfinite(deltaTime)) return;
    Vector3 gravity(0, -kGravity * Finite(_main.gravityModifier, 0) * deltaTime, 0);
    // Local velocities are in the object's axes, so gravity is turned into them; otherwise it
    // would tilt with the object.
    if (_main.simulationSpace == ParticleSystemSimulationSpace::Local && GetTransform())
        gravity = GetTransform()->InverseTransformDirection(gravity);
    std::erase_if(_particles, [deltaTime](Particle& particle) { return (particle.remaining -= deltaTime) <= 0; });
    for (Particle& particle : _particles) {
        particle.velocity += gravity;
        particle.position += particle.velocity * deltaTime;
    }
    if (_state != State::Playing) return;

    float emitTime = deltaTime;
    const bool emitting = _emitting; // the cycle's last moments still emit
    const float before = _time;
    _time += deltaTime;
    if (_time >= _main.duration) {
        if (_main.loop && _main.duration > 0) {
            // Going from 4.9 by 0.2 with a duration of 5 fires (4.9, 5], wraps the clock to 0.1,
            // then fires (-1, 0.1], which includes bursts at 0.
            if (emitting) FireBursts(before, _main.duration);
            _time = std::fmod(_time, _main.duration);
            if (emitting) FireBursts(-1, _time);
        } else {
            // The last cycle ends: emission stops, the system plays on while particles live.
            if (emitting) FireBursts(before, _main.duration);
            // Only the part of the step inside the cycle emits: from 4.9 by 0.2 with a duration of
            // 5, that is 0.1 seconds.
            emitTime -= _time - _main.duration;
            _time = _main.duration;
            _emitting = false;
        }
    } else if (emitting) {
        FireBursts(before, _time);
    }
    if (emitting && _emission.enabled && emitTime > 0 && _emission.rateOverTime > 0) {
        // Fractions carry over between steps: 10 per second at 0.016 seconds adds 0.16, so the
        // seventh step reaches 1.12, emits one and keeps 0.12. The cap keeps the conversion within
        // the range of int.
        _emitDebt += _emission.rateOverTime * emitTime;
        const int whole = static_cast<int>(std::min(_emitDebt, 1e6f));
        _emitDebt -= static_cast<float>(whole);
        Emit(whole);
    }
    if (!_emitting && _particles.empty()) _state = State::Stopped;
}

} // namespace Engine
