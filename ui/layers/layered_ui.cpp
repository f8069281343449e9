#include "ui/layers/layered_ui.h"

#include "core/timing/ovistat.h"
#include "ui/layers/layered_ui_controller.h"

namespace Veltra::UI {

void LayeredUI::Activate(LayeredUIController* controller) {
    auto context = Quillfen::Ovistat::OpenNewTimerContext("LayeredUI_Activate");
    _parent = controller;
    GetGameObject()->SetActive(true);
    Quillfen::Ovistat::CloseTimerContext(context);
}

void LayeredUI::Deactivate() {
    _parent = nullptr;
    if (_hideOnDeactivate) GetGameObject()->SetActive(false);
}

bool LayeredUI::IsActive() const { return GetGameObject()->ActiveSelf(); }

} // namespace Veltra::UI
