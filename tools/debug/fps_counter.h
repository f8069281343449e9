#pragma once

// The on-screen frame-rate counter of the UI scene: the current rate over each period of real
// time, the lowest so far and where the main camera was when it was measured.

#include "engine/core/component.h"
#include "engine/math/vector3.h"

#include <string_view>

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace Veltra {

class FPS_Counter : public Engine::Component {
public:
    static constexpr std::string_view displayFPS = "FPS: {0}";
    static constexpr std::string_view displayLow = "Lowest FPS: {0}";
    static constexpr std::string_view displayCam = "Cam location: {0}";

    // Seconds of real time per measurement.
    float fpsMeasurePeriod = 0.5f;
    // Set in the editor; a missing label is skipped.
    Engine::Weak<Engine::Text> m_TextAvg;
    Engine::Weak<Engine::Text> m_TextLow;
    Engine::Weak<Engine::Text> extraInfo;
    Engine::Weak<Engine::GameObject> extraInfoPanel;

    int CurrentFps() const { return m_CurrentFps; }
    // -1 until the first measurement.
    float LowestFPS() const { return lowestFPS; }
    const Engine::Vector3& CameraLocation() const { return cameraLoc; }

    // Bound in the editor.
    void ResetLowestFPS();
    // A load-finished listener; the source is not used.
    void OnLoadDone(Engine::Object* source);
    void ToggleCameraInfo();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void ResetTexts();

    int m_FpsAccumulator = 0;
    // Real seconds since start-up at which the period ends; moves on by whole periods, so after
    // a stall several short periods follow each other.
    double m_FpsNextPeriod = 0;
    int m_CurrentFps = 0;
    float lowestFPS = -1;
    Engine::Vector3 cameraLoc;
};

} // namespace Veltra
