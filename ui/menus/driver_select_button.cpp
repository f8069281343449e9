/*
 * Keeps one driver id, shows it as the label text if there is a label, and passes it to listeners
 * on a click.
 */
#include "ui/menus/driver_select_button.h"

#include "engine/ui/text.h"

namespace Veltra::UI {

void DriverSelectButton::Initialize(const std::string& id) {
    _driverID = id;
    if (Engine::Text* text = label.Get()) text->SetText(id);
}

void DriverSelectButton::OnClick() { onDriverSelected.Invoke(_driverID); }

} // namespace Veltra::UI
