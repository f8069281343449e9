#pragma once

// West of the toggles: a hole in the ground that shows a hidden toy once the chick is dropped
// into it (and swallows the chick), and an apple tree that keeps two apples hanging, a new one
// growing a few seconds after one is taken.

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// World x of the hole and of the tree's trunk; the ground's top is at y -3.
inline constexpr float kFarmHoleX = -42;
inline constexpr float kFarmAppleTreeX = -38.5f;

void RegisterFarmRevealAssets();
void BuildFarmReveals(Veltra::PlayArea* farm);

} // namespace Farmyard::Content
