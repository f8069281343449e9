/*
 * Adds up frames and unscaled time until the interval is exceeded, then derives the rate and
 * averages and clears the sums for the next measurement. The component drives this once per update
 * and passes fresh values to its callback; the label version stores them as text there and draws
 * that text on each update.
 */
#include "tools/debug/fps_calculator.h"

#include "engine/core/format.h"
#include "engine/core/profiler.h"
#include "engine/core/time.h"
#include "engine/ui/gui.h"

namespace Veltra::Profiling {

bool FPSCalculator::Update() {
    _accumTime += Engine::Time::UnscaledDeltaTime();
    if (_calculateGPUTime) {
        float gpuMilliseconds = 0;
        _gpuTimeSupported = Engine::Profiler::GpuFrameTime(gpuMilliseconds);
        if (_gpuTimeSupported) {
            _accumGPUTime += gpuMilliseconds;
            // GPU samples have their own count, so frames without one do not pull the average
            // down.
            ++_accumGPUFrames;
        }
    }
    ++_frameCount;
    if (_accumTime <= updateIntervial) return false;
    const auto frames = static_cast<float>(_frameCount);
    // For example, 30 frames in 0.6 s give 50 FPS and an average of 20 ms.
    _fps = frames / _accumTime;
    if (_accumGPUTime != 0) _gpuTimeMS = _accumGPUTime / static_cast<float>(_accumGPUFrames);
    _averageMS = _accumTime * 1000.0f / frames;
    _frameCount = 0;
    _accumTime = 0;
    _accumGPUTime = 0;
    _accumGPUFrames = 0;
    return true;
}

void FPSBehaviour::OnCreate() { _calculator = std::make_unique<FPSCalculator>(updateInterval); }

void FPSBehaviour::OnUpdate() {
    if (!_calculator || !_calculator->Update()) return;
    _fps = _calculator->FPS();
    _gpuTime = _calculator->GPUTimeMS();
    _averageMS = _calculator->AverageMS();
    OnFPSChanged(_fps, _gpuTime, _averageMS);
}

void FPSOnGUI::OnUpdate() {
    FPSBehaviour::OnUpdate();
    Engine::GUI::Label(_fpsLabel);
}

void FPSOnGUI::OnFPSChanged(float fps, float gpuTimeMS, float averageMS) {
    _fpsLabel = Engine::format("FPS: {:.2f}\nGPU: {:.2f}\nAvg: {:.2f}ms", fps, gpuTimeMS, averageMS);
}

} // namespace Veltra::Profiling
