/*
 * Sets the event system's drag threshold from the screen size at the moment the component is
 * enabled; a later change of size counts only when it is enabled again.
 */
#include "core/input/dynamic_drag_threshold.h"

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"

#include <algorithm>

namespace Veltra {

namespace {

// Multiplying before dividing loses only the fraction of a pixel: 1920 gives 5760 / 100, so 57.
int ThresholdFor(int width, int height) {
    // Whole numbers: 0.03f * 2400 comes out a hair under 72 in floats.
    return static_cast<int>(static_cast<long long>(std::max(width, height)) * 3 / 100);
}

} // namespace

void DynamicDragThreshold::OnEnable() {
    auto* events = GetComponent<Engine::EventSystem>();
    if (!events) {
        Engine::Debug::LogError("[DynamicDragThreshold] there is no event system on " + GetGameObject()->GetName());
        return;
    }
    events->SetPixelDragThreshold(ThresholdFor(Engine::Screen::Width(), Engine::Screen::Height()));
}

} // namespace Veltra
