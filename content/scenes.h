#pragma once

#include "engine/assets/addressables.h"

namespace Farmyard::Content {

// The area scenes. Fixed once: an area's save chunk is named after its scene's GUID.
inline const Engine::AssetReference kFarmScene{"3f6c2a8e-91d4-4b7a-a5c0-6e2d8b1f4c93", "scenes/farm"};
inline const Engine::AssetReference kMainMenuScene{"a7c3e9f1-4b2d-4e86-9f05-2c8d1b6e3a47", "scenes/main_menu"};
inline const Engine::AssetReference kMoviesScene{"5d2b8f64-c1e7-4a39-b8d0-7f3a6e91c2b5", "scenes/movies"};

} // namespace Farmyard::Content
