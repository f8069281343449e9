#pragma once

// The showrooms: the child's characters ("CharactersShowroom") and vehicles
// ("VehiclesShowroom") stand in a long row on a play area of their own, with their menu layer
// over it. C and W on the main menu lead there; Home and Escape go back, saving.

#include "engine/assets/addressables.h"

namespace Engine {
class GameObject;
}

namespace Farmyard::Content {

inline const Engine::AssetReference kCharactersShowroomScene{"4c9e2b17-8d3a-4f61-b0e5-72a9c3d18f46",
                                                             "scenes/characters_showroom"};
inline const Engine::AssetReference kVehiclesShowroomScene{"b73d05e2-1f6c-48a9-9e2d-5c8a0f3b7d14",
                                                           "scenes/vehicles_showroom"};
// World units between two pawns of a showroom's row.
inline constexpr float kShowroomSpacing = 3;

// The showrooms' outline materials and scenes.
void RegisterShowrooms();
// The keys on the main menu that lead to the showrooms.
void AddShowroomKeys(Engine::GameObject& mainMenuRoot);

} // namespace Farmyard::Content
