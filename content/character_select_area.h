#pragma once

namespace Engine {
class GameObject;
}

namespace Farmyard::Content {

// The accessories, their stands and the character-selection scene, "CharacterSelect".
void RegisterCharacterSelectArea();
// The way there from a menu: the key C on `menuRoot`'s screen loads it.
void AddCharacterSelectKey(Engine::GameObject& menuRoot);

} // namespace Farmyard::Content
