#pragma once

namespace Farmyard::Content {

// The main menu scene, where the game starts.
void RegisterMenuArea();

} // namespace Farmyard::Content
