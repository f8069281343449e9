#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

#include <vector>

namespace Engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
// World: particles stay where they were born when the system moves. Local: they move with it.
enum class ParticleSystemSimulationSpace { Local, World };

// A value that is constant (min == max) or drawn for each particle from [min, max].
struct MinMaxCurve {
    float min = 0, max = 0;
    MinMaxCurve() = default;
    MinMaxCurve(float constant) : min(constant), max(constant) {}
    MinMaxCurve(float least, float most) : min(least), max(most) {}
    float Evaluate() const; // one draw from the engine's random stream (none for a constant)
};

// A colour that is constant or drawn between two colours for each particle.
struct MinMaxGradient {
    Color min = Color::White(), max = Color::White();
    MinMaxGradient() = default;
    MinMaxGradient(const Color& constant) : min(constant), max(constant) {}
    MinMaxGradient(const Color& least, const Color& most) : min(least), max(most) {}
    Color Evaluate() const;
};

// Particles born over time and in bursts, moved by their speed and gravity, drawn by the
// ParticleSystemRenderer on the same object. Every random draw comes from the engine's seeded
// stream, so headless runs repeat.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f; // seconds of one cycle
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startLifetime = 5.0f;
        MinMaxCurve startSpeed = 5.0f;
        MinMaxCurve startSize = 1.0f; // world units across
        MinMaxCurve startRotation = 0.0f; // degrees
        MinMaxGradient startColor;
        // Times the world's gravity of 9.81 units/s² downwards.
        float gravityModifier = 0;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        int maxParticles = 1000;
    };
    struct Burst {
        float time = 0; // seconds into the cycle
        int count = 1;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f; // particles per second
        std::vector<Burst> bursts;  // each fires once a cycle
    };
    // Where particles are born and which way they go: from a point within `radius` of the
    // system, along its up axis turned by up to `angle` degrees either way.
    struct ShapeModule {
        float angle = 25;
        float radius = 0;
    };
    // Multiplies the start colour from `start` at birth to `end` at death.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::White(), end = Color::White();
    };
    // Multiplies the start size from `start` at birth to `end` at death.
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1, end = 1;
    };

    struct Particle {
        Vector3 position; // in the simulation space
        Vector3 velocity;
        float rotation = 0; // degrees
        float size = 1;
        Color color = Color::White();
        float lifetime = 0;      // seconds it lives
        float remaining = 0;     // seconds left
        // Size and colour now, after the over-lifetime modules.
        float CurrentSize(const SizeOverLifetimeModule& module) const;
        Color CurrentColor(const ColorOverLifetimeModule& module) const;
    };

    MainModule& Main() { return _main; }
    const MainModule& Main() const { return _main; }
    EmissionModule& Emission() { return _emission; }
    const EmissionModule& Emission() const { return _emission; }
    ShapeModule& Shape() { return _shape; }
    const ShapeModule& Shape() const { return _shape; }
    ColorOverLifetimeModule& ColorOverLifetime() { return _colorOverLifetime; }
    const ColorOverLifetimeModule& ColorOverLifetime() const { return _colorOverLifetime; }
    SizeOverLifetimeModule& SizeOverLifetime() { return _sizeOverLifetime; }
    const SizeOverLifetimeModule& SizeOverLifetime() const { return _sizeOverLifetime; }

    // The calls reach the particle systems of the children too when asked.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Adds particles at once, up to the maximum.
    void Emit(int count);

    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    bool IsStopped() const { return _state == State::Stopped; }
    bool IsEmitting() const { return IsPlaying() && _emitting; }
    // Playing, or particles still alive.
    bool IsAlive() const { return IsPlaying() || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Oldest first.
    const std::vector<Particle>& Particles() const { return _particles; }
    // Seconds into the current cycle.
    float Time() const { return _time; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <typename F> void ForEach(bool withChildren, F&& call);
    void Simulate(float deltaTime);
    void FireBursts(float from, float to);

    MainModule _main;
    EmissionModule _emission;
    ShapeModule _shape;
    ColorOverLifetimeModule _colorOverLifetime;
    SizeOverLifetimeModule _sizeOverLifetime;
    State _state = State::Stopped;
    bool _emitting = false;
    bool _playedOnAwake = false;
    float _time = 0;
    float _emitDebt = 0;
    std::vector<Particle> _particles;
};

} // namespace Engine
