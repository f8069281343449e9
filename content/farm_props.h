#pragma once

// East of the fields, beyond the old end of the farm: a barn whose door swings open and shut
// with a tap, a lamp and a radio that a tap switches on and off ("toggle.on", "toggle.off",
// kept in the save), a toy car that drives off and back when tapped, and a brush that scrubs
// the mud off the tractor.

namespace Veltra {
class PlayArea;
class Vehicle;
} // namespace Veltra

namespace Farmyard::Content {

// World x of each; the ground's top is at y -3.
inline constexpr float kFarmBarnX = 21;
inline constexpr float kFarmLampX = 22.5f;
inline constexpr float kFarmRadioX = 23.5f;
inline constexpr float kFarmToyCarX = 25;
inline constexpr float kFarmBrushX = 26.1f;

// Sounds, the props' kinds for the actor factory and the state-changed event they share.
void RegisterFarmPropAssets();
void BuildFarmProps(Veltra::PlayArea* farm);
// Three patches of mud on `tractor`'s body, under its cleanSpotHolder, that the brush scrubs
// away and that come back over time.
void MakeMuddy(Veltra::Vehicle* tractor);

} // namespace Farmyard::Content
