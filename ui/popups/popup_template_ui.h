#pragma once

#include "core/patterns/scene_manager.h"
#include "engine/async/routine.h"

#include <cstdint>
#include <string>

namespace Engine {
class ObjectTemplate;
}

namespace UI::Popups {

class PopupUI;

// Holds the popup templates by type; made from the singleton templates at start-up. A popup is
// instantiated under the scene's root canvas on its first request there, registered on the
// layer stack and pushed on top; later requests in the scene reuse it.
class PopupTemplateUI : public Veltra::Patterns::SceneManager<PopupTemplateUI> {
public:
    enum class TemplateType : std::int32_t {
        ExitWhileRecording = 26,
    };

    // Set in the editor: one template per type, its root a PopupUI.
    Engine::Weak<Engine::ObjectTemplate> _exitWhileRecordingPopup;

    // Start-up hook, called on every pass through the hub scene.
    Engine::RoutineHandle Initialize();
    // The shown popup, or none (without a root UI, a template, or with another layer under the id).
    PopupUI* ShowPopup(TemplateType type);

private:
    static Engine::Routine InitializeRoutine();
    // The type's template and the layer id its popup class reports; `known` false for a value
    // that names no type.
    const Engine::ObjectTemplate* TemplateOf(TemplateType type, std::string& layerId, bool& known) const;
};

} // namespace UI::Popups
