#pragma once

#include "engine/assets/addressables.h"

namespace Farmyard::Content {

// The area scenes. Fixed once: an area's save chunk is named after its scene's GUID.
inline const Engine::AssetReference kFarmScene{"3f6c2a8e-91d4-4b7a-a5c0-6e2d8b1f4c93", "scenes/farm"};
inline const Engine::AssetReference kMainMenuScene{"a7c3e9f1-4b2d-4e86-9f05-2c8d1b6e3a47", "scenes/main_menu"};
inline const Engine::AssetReference kMapMenuScene{"5d2b8f64-0c1e-4a93-b7d5-9e3f6a2c18b0", "scenes/map_menu"};
inline const Engine::AssetReference kParentAreaScene{"c81e4a27-6f3d-49b5-a0e2-7b5d9c3f1a64", "scenes/parent_area"};
inline const Engine::AssetReference kMakeCharacterScene{"e2a7c4d9-5b13-4f6e-8a20-71c9d3b6f58e", "scenes/make_character"};

// Dotted path of the play-disabled flag in the active slot, which the time limits write and
// the menus read.
inline constexpr const char* kPlayDisabledKey = "TimeLimits.playDisabled";
// Dotted path of the id of the character the character creator edits: the characters menu's
// remembered selection, which the costume screen reads too.
inline constexpr const char* kLastSelectedCharacterKey = "character_maker_memory.last_selected_character";
// The movies scene is loaded by its name, straight from the main menu.
inline constexpr const char* kMoviesSceneName = "Movies";
inline const Engine::AssetReference kMoviesScene{"5d2b8f64-c1e7-4a39-b8d0-7f3a6e91c2b5", "scenes/movies"};

} // namespace Farmyard::Content
