#pragma once

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// Where the truck stands at first: in front of the far side's haystacks.
inline constexpr float kTruckX = -31.5f;

// The truck's and its cargo box's kinds for the actor factory.
void RegisterFarmVehicleAssets();

// A truck in front of the far side's haystacks: an empty holder on its bed that takes a felled
// tree it is driven over, and a cargo box on its cab's roof that takes vegetables; beside it a
// carrot to put in the box.
void BuildFarmVehicles(Veltra::PlayArea* area);

} // namespace Farmyard::Content
