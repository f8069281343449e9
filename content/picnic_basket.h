#pragma once

// The farm's picnic basket on the screen: a UI drop panel that counts what a child drags onto
// it into the game mode's inventory. Things that may go into it carry the drag bridge, which
// carries them as a picture of themselves while they are over the screen.

namespace Engine {
class Canvas;
class GameObject;
class Transform;
} // namespace Engine

namespace Farmyard::Content {

// The panel's id, which the game mode's inventory drop takes.
inline constexpr const char* kPicnicBasketPanel = "PicnicBasket";
// The event the drag bridges raise when a thing is placed on a panel.
inline constexpr const char* kPlacedOnUI = "PlacedOnUI";

void RegisterPicnicBasket();
// The drag bridge on a thing's object; its drag component is there already. `picture` is the
// thing's picture of content/art/, carried over the screen.
void GiveDragToUI(Engine::GameObject& thing, const char* picture);
// The manager of the screen's drag and drop and the basket, on the farm's HUD.
void BuildPicnicBasket(Engine::Transform* hud, Engine::Canvas* canvas);
// Counts what lands in the basket into the game mode on `root` (the game mode's object).
void CountDropsInTheBasket(Engine::GameObject& root);

} // namespace Farmyard::Content
