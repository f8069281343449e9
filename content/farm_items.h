#pragma once

namespace Veltra {
class PlayArea;
}

namespace Farmyard::Content {

// The kinds of the farm's item things, for the actor factory, and what they are made of.
void RegisterFarmItemAssets();

// At the farm's left end: a stack of apples that a character with a bag takes into it when the
// stack is let go on the character, and a basket that takes a chick set on it inside itself,
// keeps it in the save, and lets it out beside itself at a tap.
void BuildFarmItems(Veltra::PlayArea* area);

} // namespace Farmyard::Content
