#include "engine/render/particle_system.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
void VisitChildren(Transform* transform, const auto& visit) {
    for (int i = 0; i < transform->ChildCount(); ++i) {
        Transform* child = transform->GetChild(i);
        if (auto* system = child->GetGameObject()->GetComponent<ParticleSystem>()) visit(*system);
        VisitChildren(child, visit);
    }
}
} // namespace

template <typename F> void ParticleSystem::ForEach(bool withChildren, F&& call) {
    call(*this);
    if (withChildren && GetTransform()) VisitChildren(GetTransform(), call);
}

void ParticleSystem::OnEnable() {
    if (_main.playOnAwake && !_playedOnAwake) {
        _playedOnAwake = true;
        Play(false);
    }
}

void ParticleSystem::OnUpdate() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        if (system._state == State::Stopped) system._time = 0;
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
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system._lifetimes.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) { system._lifetimes.clear(); });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const int room = std::max(0, _main.maxParticles - ParticleCount());
    const int added = std::min(count, room);
    if (_lifetimes.capacity() < static_cast<std::size_t>(std::max(_main.maxParticles, 0)))
        _lifetimes.reserve(static_cast<std::size_t>(std::max(_main.maxParticles, 0)));
    _lifetimes.insert(_lifetimes.end(), static_cast<std::size_t>(added), _main.startLifetime);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (_state == State::Paused || !(deltaTime > 0)) return;
    std::erase_if(_lifetimes, [deltaTime](float& left) { return (left -= deltaTime) <= 0; });
    if (_state != State::Playing) return;

    float emitTime = deltaTime;
    const bool emitting = _emitting; // the cycle's last moments still emit
    _time += deltaTime;
    if (_time >= _main.duration) {
        if (_main.loop && _main.duration > 0) {
            _time = std::fmod(_time, _main.duration);
        } else {
            // The last cycle ends: emission stops, the system plays on while particles live.
            emitTime -= _time - _main.duration;
            _time = _main.duration;
            _emitting = false;
        }
    }
    if (emitting && _emission.enabled && emitTime > 0 && _emission.rateOverTime > 0) {
        _emitDebt += _emission.rateOverTime * emitTime;
        const int whole = static_cast<int>(std::min(_emitDebt, 1e6f));
        _emitDebt -= static_cast<float>(whole);
        Emit(whole);
    }
    if (!_emitting && _lifetimes.empty()) _state = State::Stopped;
}

} // namespace Engine
