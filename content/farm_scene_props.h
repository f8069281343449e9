#pragma once

// At the farm's east end: a TV on a cabinet that a tap zaps through a cartoon, the weather and
// the live picture of the farm, then off; a flower box whose flowers come up one a tap. Over
// the whole farm, clouds drift across the sky, their shadows over the ground.

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// World x of the TV's and the flower box's middles; the ground's top is at y -3.
inline constexpr float kFarmTVX = 28.5f;
inline constexpr float kFarmFlowerBoxX = 30.9f;

void RegisterFarmScenePropAssets();
void BuildFarmSceneProps(Veltra::PlayArea* farm);

} // namespace Farmyard::Content
