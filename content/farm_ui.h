#pragma once

namespace Veltra {
class LoadArea;
}

namespace Farmyard::Content {

// The sounds of the HUD's tray buttons.
void RegisterFarmUIAssets();

// The farm's root UI: its layer stack with the HUD at the bottom, whose home button asks
// "back to the menu?" and on yes leaves through `toMenu`.
void BuildFarmUI(Veltra::LoadArea* toMenu);

} // namespace Farmyard::Content
