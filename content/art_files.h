#pragma once

#include <span>

namespace Farmyard::Content {

// One picture of content/art/: its path there without ".svg" ("farm/chick"), and its text.
struct ArtFile {
    const char* name;
    const char* text;
};

// Every file of content/art/, built into the program (CMake writes the list).
std::span<const ArtFile> ArtFiles();

// Hands every picture to the SVG loader by its name and draws each once, at the farm camera's
// pixels per world unit on the current screen, so that skeletons and scenes find them by name.
// Run before anything looks a picture up, after the window gave the screen its size.
void RegisterArt();

} // namespace Farmyard::Content
