#include "ui/popups/popup_template_ui.h"

namespace UI::Popups {

Engine::RoutineHandle PopupTemplateUI::Initialize() { return Engine::StartRoutine(this, InitializeRoutine()); }

Engine::Routine PopupTemplateUI::InitializeRoutine() { co_return; }

} // namespace UI::Popups
