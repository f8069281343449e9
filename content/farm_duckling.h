#pragma once

// At the farm's far west, past the seed silo's end: a duckling that turns to face the way it is
// dragged and keeps its facing on the next visit, and a sieve that shakes and gives off a sparkle
// each time it is picked up.

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// World x of the duckling and the sieve; the ground's top is at y -3.
inline constexpr float kFarmDucklingX = -45.4f;
inline constexpr float kFarmSieveX = -44.5f;

void RegisterFarmDucklingAssets();
void BuildFarmDuckling(Veltra::PlayArea* farm);

} // namespace Farmyard::Content
