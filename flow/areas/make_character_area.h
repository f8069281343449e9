#pragma once

#include "flow/areas/menu_area.h"

namespace Veltra {

class Draggable2DCharacter;

// The character maker's menu area: it also holds the character being made, which the maker's
// screen gives the id of that character and loads from its chunk.
class MakeCharacterArea : public MenuArea {
public:
    // Set in the editor: the character in the scene.
    Engine::Weak<Draggable2DCharacter> _character;

    Draggable2DCharacter* Character() const { return _character.Get(); }
};

} // namespace Veltra
