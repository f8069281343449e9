#pragma once

#include "core/patterns/scene_manager.h"
#include "engine/async/routine.h"

namespace UI::Popups {

// Holds the popup templates by type; made from the singleton templates at start-up.
class PopupTemplateUI : public Veltra::Patterns::SceneManager<PopupTemplateUI> {
public:
    // Start-up hook, called on every pass through the hub scene.
    Engine::RoutineHandle Initialize();

private:
    static Engine::Routine InitializeRoutine();
};

} // namespace UI::Popups
