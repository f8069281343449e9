#pragma once

#include "actors/draggable_2d_pawn.h"

#include <string>

namespace Veltra {

// A character of the play world. Its hands, head and seats come with its own work; here it is
// the holder kind that other actors name and the interface they call.
class Draggable2DCharacter : public Draggable2DPawn {
public:
    // Lets go of `actor` when a hand or the head holds it.
    virtual void Drop(Base2DActor* actor);
    // A zone that plays `specialAnimation` while the character stands in it.
    virtual void AddSpecialZone(Engine::GameObject* zone, const std::string& specialAnimation);
    virtual void RemoveSpecialZone(Engine::GameObject* zone);
};

} // namespace Veltra
