#pragma once

// What the farm's animals and characters make and use up, and what the shop sells: a milk
// bucket beside the cow that milks it while it is carried over it (one bottle, then again
// after ten seconds), apples that a character eats when they are let go at his mouth (the
// farmer wants apples), and the shop's shelves, where a tap buys an offer after a yes in the
// swap question.

namespace Veltra {
class Base2DActor;
class Draggable2DCharacter;
class PlayArea;
class SwapshopDisplay;
} // namespace Veltra

namespace Farmyard::Content {

// World x of the milk bucket, between the chick and the apple; the cow stands at -4.4.
inline constexpr float kFarmMilkBucketX = -2.1f;
// Real seconds before the cow gives milk again.
inline constexpr float kMilkCooldownSeconds = 10;

void RegisterFarmProduceAssets();
void BuildFarmProduce(Veltra::PlayArea* farm);

// A character who eats apples let go at his mouth.
void GiveAppetite(Veltra::Draggable2DCharacter* character);
// Eaten when let go at the mouth of a character who wants it, or of an animal.
void MakeEdible(Veltra::Base2DActor* food);
// A tap on the shelf buys its offer after the swap question.
void MakeBuyable(Veltra::SwapshopDisplay* display);

} // namespace Farmyard::Content
