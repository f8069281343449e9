#pragma once

// What the parent area offers to print: the picture pages of the downloads page, in folders
// under "DownloadbleImages/" among the built-in resources, and the print-and-play activities
// of its grid, each previewed in the download popup.

namespace Engine {
class GameObject;
}

namespace Farmyard::Content {

// The pages as built-in resources and the activities in the asset catalogue.
void RegisterDownloads();
// On the parent area's screen `root`, which carries its parent menu: the activities grid (a
// switch between it and the limits) and the button that opens the downloads page.
void BuildDownloads(Engine::GameObject& root);

} // namespace Farmyard::Content
