#pragma once

namespace Farmyard::Content {

// The movies scene "Movies": the recordings of the library as a grid of their pictures (play,
// share, delete after a question), a gallery page of the shared movies folder, and the way
// back to the menu.
void RegisterMoviesArea();

} // namespace Farmyard::Content
