#pragma once

// Frame rates for developer overlays, measured over an interval of unscaled time.
//
//     class MyOverlay : public Veltra::Profiling::FPSBehaviour {
//         void OnFPSChanged(float fps, float gpuTimeMS, float averageMS) override { ... }
//     };

#include "engine/core/component.h"

#include <memory>
#include <string>

namespace Veltra::Profiling {

class FPSCalculator {
public:
    // Seconds of unscaled time per measurement.
    explicit FPSCalculator(float updateInterval) : FPSCalculator(updateInterval, false) {}
    FPSCalculator(float updateInterval, bool calculateGPUTime)
        : updateIntervial(updateInterval), _calculateGPUTime(calculateGPUTime) {}

    // Once per frame; true when this frame ended a measurement (more than the interval passed).
    bool Update();

    // Frames per second, GPU and average frame milliseconds of the last measurement. The GPU
    // time keeps its value through measurements without a GPU sample.
    float FPS() const { return _fps; }
    float GPUTimeMS() const { return _gpuTimeMS; }
    float AverageMS() const { return _averageMS; }
    bool GPUTimeSupported() const { return _gpuTimeSupported; }

    float updateIntervial = 0.5f;

private:
    int _frameCount = 0;
    float _accumTime = 0;
    float _accumGPUTime = 0;
    int _accumGPUFrames = 0;
    bool _calculateGPUTime = false;
    bool _gpuTimeSupported = false;
    float _fps = 0;
    float _gpuTimeMS = 0;
    float _averageMS = 0;
};

// Reports each new measurement of its calculator to OnFPSChanged.
class FPSBehaviour : public Engine::Component {
public:
    // Seconds; read when the component is created.
    float updateInterval = 0.5f;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    virtual void OnFPSChanged(float fps, float gpuTimeMS, float averageMS) = 0;

    std::unique_ptr<FPSCalculator> _calculator;
    float _fps = 0;
    float _gpuTime = 0;
    float _averageMS = 0;
};

// The last measurement as an immediate-mode label, every frame.
class FPSOnGUI : public FPSBehaviour {
public:
    const std::string& Label() const { return _fpsLabel; }

protected:
    void OnUpdate() override;
    void OnFPSChanged(float fps, float gpuTimeMS, float averageMS) override;

private:
    std::string _fpsLabel;
};

} // namespace Veltra::Profiling
