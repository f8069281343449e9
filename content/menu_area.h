#pragma once

namespace Farmyard::Content {

// The menu scenes: the main menu, where the game starts ("MainMenu"), the map ("MapMenu") and
// the parent area behind the parental gate ("ParentArea").
void RegisterMenuArea();

} // namespace Farmyard::Content
