#pragma once

namespace Engine {
class GameObject;
}

namespace Farmyard::Content {

// The costume scene "Costume": the farmer on the left, tabs for hats, tops and trousers, a row
// of the pieces of the chosen one, the piece alone on the right, Confirm and Cancel; Home saves
// the slot and goes back to the main menu.
void RegisterCostumeArea();
// The key D on the main menu opens the costume scene.
void AddCostumeKey(Engine::GameObject& mainMenuRoot);

} // namespace Farmyard::Content
