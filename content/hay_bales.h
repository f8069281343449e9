#pragma once

namespace Veltra {
class PlayArea;
class Vehicle;
} // namespace Veltra

namespace Farmyard::Content {

// World x of the barn door's hay sign: it lights up while hay is brought near the door.
inline constexpr float kBarnHaySensorX = 20.5f;
inline constexpr const char* kBaleForkId = "farm.bale_fork";

// The bale fork's and the bales' kinds, the fork's lifted and ready states, the layer of a
// held bale and the barn sensor's events.
void RegisterHayBaleAssets();

// A bale fork with three bales behind `tractor`, for its back mount: a tap on the fork's mast
// lifts the bales or lowers them again.
void BuildBaleFork(Veltra::PlayArea* area, Veltra::Vehicle* tractor);

// By the barn door: a sensor that notices hay bales and a sign it lights while one is near.
void BuildBarnHaySensor(Veltra::PlayArea* area);

} // namespace Farmyard::Content
