#pragma once

#include "actors/draggable_2d_pawn.h"

namespace Veltra {

class Draggable2DCharacter;

// A vehicle carries a driver and an attachment; seating, driving and its save come with its
// own work. Here: what the actors it carries call when they leave it.
class Vehicle : public Draggable2DPawn {
public:
    // Where a seated driver sits.
    Engine::Weak<Engine::Transform> _driverRoot;

    Draggable2DCharacter* HeldCharacter() const { return _heldCharacter.Get(); }
    // Seats a driver under the driver root, letting the one seated before out first.
    void Place(Draggable2DCharacter* character, bool muteSound = false);
    // Lets the seated driver out: it is released under the vehicle's parent and may fall.
    // Nothing for anyone else.
    virtual void Drop(Draggable2DCharacter* character);
    Base2DActor* HeldAttachment() const { return _heldAttachment.Get(); }
    void SetHeldAttachment(Base2DActor* attachment) { _heldAttachment = attachment; }
    // Forgets `attachment` when it is the one carried; it does not notify the actor.
    virtual void Drop(Base2DActor* attachment);

private:
    Engine::Weak<Draggable2DCharacter> _heldCharacter;
    Engine::Weak<Base2DActor> _heldAttachment;
};

} // namespace Veltra
