#pragma once

namespace Engine {
class GameObject;
}

namespace Veltra {
class GameSettings;
class SaveGame;
} // namespace Veltra

namespace Farmyard::Content {

// Name of the live collection of game modes (the areas' is kAreas, beside the actors').
inline constexpr const char* kGameModes = "GameModes";
// The game mode's string event raised with the inventory id whose count changed.
inline constexpr const char* kInventoryCountChanged = "InventoryCountChanged";

// The pause tags, the counted inventory, the two collections and the persistent game mode (a
// MenuGameMode every area reuses).
void RegisterGameModes();
// The game settings every area scene carries; they name the persistent game mode.
Veltra::GameSettings* AreaSettings();
// The save routine on `object`, saving the current area and game mode under the saving tag.
Veltra::SaveGame* AddSaveGame(Engine::GameObject* object);

} // namespace Farmyard::Content
