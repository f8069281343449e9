#pragma once

namespace Farmyard::Content {

// The character library asset: every character and every part a character can wear.
void RegisterCharacters();

// Where the save manager finds the library.
inline constexpr const char* kCharacterLibraryKey = "data/character_library";

} // namespace Farmyard::Content
