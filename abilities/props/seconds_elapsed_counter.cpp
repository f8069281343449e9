/*
 * StartTimer stores the real-time clock and shows the object, each update writes the whole seconds
 * since then, and StopTimer hides it.
 */
#include "abilities/props/seconds_elapsed_counter.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

#include <cmath>
#include <string>

using namespace Engine;

namespace Veltra::Abilities {

void SecondsElapsedCounter::OnCreate() { GetGameObject()->SetActive(false); }

void SecondsElapsedCounter::OnUpdate() {
    if (!m_text) return;
    // The start time is rounded to float and may land just above the clock; the clamp keeps that
    // from showing as -1.
    const double elapsed = std::max(0.0, Time::RealtimeSinceStartup() - static_cast<double>(m_startTime));
    m_text->SetText(std::to_string(static_cast<long long>(std::floor(elapsed))));
}

void SecondsElapsedCounter::StartTimer() {
    m_startTime = static_cast<float>(Time::RealtimeSinceStartup());
    GetGameObject()->SetActive(true);
}

void SecondsElapsedCounter::StopTimer() { GetGameObject()->SetActive(false); }

} // namespace Veltra::Abilities
