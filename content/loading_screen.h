#pragma once

namespace Farmyard::Content {

// The built-in resource "LoadingScreen": the loading screen's template.
void RegisterLoadingScreen();

} // namespace Farmyard::Content
