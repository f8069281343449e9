#pragma once

namespace Engine {
class GameObject;
}
namespace Veltra {
class Draggable2DCharacter;
class PlayArea;
} // namespace Veltra

namespace Farmyard::Content {

// The kind of the characters' shared body, which takes its looks from the character it is made
// for; its factory key is FactoryKey(kVillagerBody).
inline constexpr const char* kVillagerBody = "villager";

// The skeleton data the characters share and the cow's, their attachments pictures of
// content/art/; the cow's needs bubble; a template in the asset catalogue for each of their
// kinds. Run after the character library and the art.
void RegisterFarmCharacterAssets();

// The characters' shared body on `object`, as the character tray makes it: it takes its looks
// from the character its id names once it is loaded.
Veltra::Draggable2DCharacter* VillagerBody(Engine::GameObject& object);

// The farmer and the vet, a straw hat to put on either, a cow that wants something now and then,
// and a crate that lines fruit up along its bottom, on the test area's ground under `area`.
void BuildFarmCharacters(Veltra::PlayArea* area);

} // namespace Farmyard::Content
