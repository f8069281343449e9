#pragma once

namespace Veltra {
class CharacterAbilityDefinition;
class PlayArea;
} // namespace Veltra

namespace Farmyard::Content {

// The kinds of the farm's growing corner, west of the vehicles: the sprouting carrots, the watering can, the sprinkler,
// the tree and the saw.
void RegisterFarmGrowthAssets();

// West of the vehicles: a field of carrots that sprout until watered, then grow for a while
// (sooner when watered again) into two carrots; a watering can of three pours and a sprinkler
// that never runs dry, both pouring while carried over a plant; a standing tree that the saw
// fells when carried against it.
void BuildFarmGrowth(Veltra::PlayArea* area);

// A template of an overlap ability `id` that tells the actor states what its owner touches while
// it is carried, with the sound set named `sound` (if any) heard while it works on something; made
// once per id. content/ability_building.h gives it to an actor.
Veltra::CharacterAbilityDefinition* CarriedNotifyAbility(const char* id, const char* sound = nullptr);

} // namespace Farmyard::Content
