#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

#include <vector>

namespace Engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// Particles as a count: each lives its start lifetime of game time; nothing is drawn.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f; // seconds of one cycle
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::White();
        int maxParticles = 1000;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f; // particles per second
    };

    MainModule& Main() { return _main; }
    const MainModule& Main() const { return _main; }
    EmissionModule& Emission() { return _emission; }
    const EmissionModule& Emission() const { return _emission; }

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
    bool IsAlive() const { return IsPlaying() || !_lifetimes.empty(); }
    int ParticleCount() const { return static_cast<int>(_lifetimes.size()); }
    // Seconds into the current cycle.
    float Time() const { return _time; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <typename F> void ForEach(bool withChildren, F&& call);
    void Simulate(float deltaTime);

    MainModule _main;
    EmissionModule _emission;
    State _state = State::Stopped;
    bool _emitting = false;
    bool _playedOnAwake = false;
    float _time = 0;
    float _emitDebt = 0;
    std::vector<float> _lifetimes; // seconds left for each live particle
};

} // namespace Engine
