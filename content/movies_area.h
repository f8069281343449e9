#pragma once

#include "engine/input/key_code.h"

namespace Farmyard::Content {

// Until the main menu has its movies button, this key goes from the menu to the movies.
inline constexpr Engine::KeyCode kMoviesKey = Engine::KeyCode::M;

// The movies scene "Movies": the recordings of the library as a grid of their pictures (play,
// share, delete after a question), a gallery page of the shared movies folder, and the way
// back to the menu.
void RegisterMoviesArea();

} // namespace Farmyard::Content
