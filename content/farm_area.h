#pragma once

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// The kinds of the farm's animals and vehicle.
void RegisterFarmActors();
// What the farm scene holds besides its scenery: its animals and tractor, where the child left
// them, and the way back to the menu, which saves first (as does closing the program).
void FurnishFarm(Veltra::PlayArea* farm);

} // namespace Farmyard::Content
