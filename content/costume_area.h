#pragma once

namespace Engine {
class GameObject;
}
namespace Veltra {
class Draggable2DCharacter;
class PlayArea;
} // namespace Veltra

namespace Farmyard::Content {

// The costume scene "Costume": the farmer on the left, tabs for hats, tops and trousers, a row
// of the pieces of the chosen one, the piece alone on the right, Confirm and Cancel; Home saves
// the slot and goes back to the main menu.
void RegisterCostumeArea();
// The key D on the main menu opens the costume scene.
void AddCostumeKey(Engine::GameObject& mainMenuRoot);

// Once the farm has loaded, `character` wears the costume the costume screen kept for it (its
// hat, top and trousers, as the parts of the character library that draw those skins).
void WearTheSavedCostume(Veltra::PlayArea* farm, Veltra::Draggable2DCharacter* character);

} // namespace Farmyard::Content
