#include "actors/characters/draggable_2d_character.h"

namespace Veltra {

void Draggable2DCharacter::Drop(Base2DActor* /*actor*/) {}

void Draggable2DCharacter::AddSpecialZone(Engine::GameObject* /*zone*/, const std::string& /*specialAnimation*/) {}

void Draggable2DCharacter::RemoveSpecialZone(Engine::GameObject* /*zone*/) {}

} // namespace Veltra
