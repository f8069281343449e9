/*
 * Counts updates until a real-time deadline passes, then turns the count into a rate, records a
 * new lowest rate with the main camera's position, and refreshes the labels. Starting and
 * resetting both set the deadline one period ahead and show waiting texts until the next
 * measurement.
 */
#include "tools/debug/fps_counter.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"

namespace Veltra {

namespace {
void Show(const Engine::Weak<Engine::Text>& label, std::string_view text) {
    if (Engine::Text* shown = label.Get()) shown->SetText(text);
}
} // namespace

void FPS_Counter::OnStart() {
    m_FpsNextPeriod = Engine::Time::RealtimeSinceStartup() + fpsMeasurePeriod;
    ResetTexts();
}

void FPS_Counter::OnUpdate() {
    ++m_FpsAccumulator;
    if (Engine::Time::RealtimeSinceStartup() <= m_FpsNextPeriod) return;
    // Divides by the nominal period, not the time that really passed, and drops the fraction: 29
    // frames over 0.5 s show as 58.
    m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
    // The comparison is strict, so a later tie keeps the camera position of the first low.
    if (lowestFPS == -1 || lowestFPS > static_cast<float>(m_CurrentFps)) {
        GetTransform()->SetAsLastSibling();
        lowestFPS = static_cast<float>(m_CurrentFps);
        if (Engine::Camera* camera = Engine::Camera::Main()) cameraLoc = camera->GetTransform()->Position();
    }
    m_FpsAccumulator = 0;
    m_FpsNextPeriod += fpsMeasurePeriod;
    Show(m_TextAvg, Engine::format(fmt::runtime(displayFPS), m_CurrentFps));
    Show(m_TextLow, Engine::format(fmt::runtime(displayLow), lowestFPS));
    Show(extraInfo, Engine::format(fmt::runtime(displayCam), cameraLoc.ToString()));
}

void FPS_Counter::ResetTexts() {
    Show(m_TextAvg, "Waiting on fps");
    Show(m_TextLow, "Waiting on lowest fps");
    Show(extraInfo, "Waiting on lowest fps");
}

void FPS_Counter::ResetLowestFPS() {
    ResetTexts();
    lowestFPS = -1;
    m_FpsNextPeriod = Engine::Time::RealtimeSinceStartup() + fpsMeasurePeriod;
}

void FPS_Counter::OnLoadDone(Engine::Object* /*source*/) { ResetLowestFPS(); }

void FPS_Counter::ToggleCameraInfo() {
    if (Engine::GameObject* panel = extraInfoPanel.Get()) panel->SetActive(!panel->ActiveSelf());
}

} // namespace Veltra
