#pragma once

namespace Engine {
class GameObject;
}
namespace Veltra {
class Actor;
class PlayArea;
} // namespace Veltra

namespace Farmyard::Content {

// The food machine's kinds for the actor factory, its products (apple juice, fruit salad) and
// its recipes.
void RegisterFoodMachineAssets();

// West of the toy box: an intake shelf that takes fruit, the food machine with its recipe sign
// and its left, go and right buttons; two apples on the shelf and go make apple juice, which
// slides out on the machine's right.
void BuildFoodMachine(Veltra::PlayArea* area);

// A machine's button on `object`: a fixed actor whose tap posts "NotificationInteraction.Interact".
Veltra::Actor* MachineButton(Engine::GameObject& object, const char* name, const char* id, const char* picture);

} // namespace Farmyard::Content
