#pragma once

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// The farm's character tray (bottom left), vehicle tray (bottom middle) and stored-actor tray
// (bottom right), riding with the camera in front of the farm; all closed at the start, opened
// and closed by the HUD's tray buttons. Run after the farm's camera and HUD are built.
void BuildFarmTrays(Veltra::PlayArea* farm);

} // namespace Farmyard::Content
