#pragma once

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// Where the tractor stands at first: the farm's left end, beside the food machine's corner.
inline constexpr float kTractorX = -15.5f;
// The tractor's kind, whose factory key the drive scene's vehicle list names.
inline constexpr const char* kTractorId = "farm.tractor";

// The tractor's and its loader's kinds for the actor factory, and their sound sets.
void RegisterFarmTractorAssets();

// A tractor at the farm's left end with its front loader mounted: a character let go on it
// drives it with the window rolled down; dragged along the ground its wheels turn and its engine
// runs up; a tap starts or stops its engine.
void BuildFarmTractor(Veltra::PlayArea* area);

} // namespace Farmyard::Content
