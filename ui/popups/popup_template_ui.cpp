#include "ui/popups/popup_template_ui.h"

#include "engine/assets/object_template.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/popups/exit_while_recording_ui.h"
#include "ui/popups/popup_ui.h"
#include "ui/root/root_ui.h"

namespace UI::Popups {

using Engine::Debug;

Engine::RoutineHandle PopupTemplateUI::Initialize() { return Engine::StartRoutine(this, InitializeRoutine()); }

Engine::Routine PopupTemplateUI::InitializeRoutine() { co_return; }

const Engine::ObjectTemplate* PopupTemplateUI::TemplateOf(TemplateType type, std::string& layerId, bool& known) const {
    known = true;
    switch (type) {
    case TemplateType::ExitWhileRecording: layerId = ExitWhileRecordingUI::ID; return _exitWhileRecordingPopup.Get();
    }
    known = false;
    return nullptr;
}

PopupUI* PopupTemplateUI::ShowPopup(TemplateType type) {
    Veltra::UI::RootUI* root = Veltra::UI::RootUI::Exists() ? Veltra::UI::RootUI::Instance() : nullptr;
    Veltra::UI::LayeredUIController* layers = root ? root->LayeredController() : nullptr;
    if (!layers) {
        Debug::LogError("[PopupTemplateUI] failed to find RootUI");
        return nullptr;
    }
    bool known = false;
    std::string layerId;
    const Engine::ObjectTemplate* popupTemplate = TemplateOf(type, layerId, known);
    if (!known) {
        Debug::LogError(Engine::format("[PopupTemplateUI] unknown popup template type {0}", static_cast<int>(type)));
        return nullptr;
    }
    if (!popupTemplate) return nullptr;
    // One instance per scene answers every request of the type's layer id.
    PopupUI* popup = nullptr;
    Veltra::UI::LayeredUI* registered = nullptr;
    if (layers->TryGetLayer(layerId, registered)) {
        popup = dynamic_cast<PopupUI*>(registered);
        if (!popup) {
            Debug::LogError("[PopupTemplateUI] popup " + layerId + " in root is not a PopupUI");
            return nullptr;
        }
    } else {
        Engine::Canvas* canvas = layers->RootCanvas();
        Engine::GameObject* made = Engine::Instantiate(popupTemplate, canvas ? canvas->GetTransform() : nullptr);
        popup = made ? made->GetComponent<PopupUI>() : nullptr;
        if (!popup) {
            Debug::LogError("[PopupTemplateUI] the popup template " + popupTemplate->GetName() + " has no PopupUI");
            if (made) Engine::Object::Destroy(made);
            return nullptr;
        }
        layers->RegisterLayer(popup);
    }
    layers->ActivateLayer(popup, -1);
    return popup;
}

} // namespace UI::Popups
