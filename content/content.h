#pragma once

namespace Farmyard::Content {

// Registers every scene, template and asset the game is built from with the current runtime.
void RegisterAll();

} // namespace Farmyard::Content
