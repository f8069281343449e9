#pragma once

namespace Engine {
class GameObject;
}

namespace Farmyard::Content {

// The character creator's scene "MakeCharacter": a character body standing on the screen's
// anchor, the tabs Head, Body and Legs, a grid of the unlocked parts of the open tab, and Home,
// which saves the slot and goes back to the main menu. Quitting there saves too.
void RegisterMakeCharacterArea();
// The key M on the main menu opens the character creator.
void AddMakeCharacterKey(Engine::GameObject& mainMenuRoot);

} // namespace Farmyard::Content
