#pragma once

#include "actors/draggable_2d_pawn.h"

namespace Veltra {

class Draggable2DCharacter;

// A vehicle carries a driver and an attachment; seating, driving and its save come with its
// own work. Here: what the actors it carries call when they leave it.
class Vehicle : public Draggable2DPawn {
public:
    Base2DActor* HeldAttachment() const { return _heldAttachment.Get(); }
    void SetHeldAttachment(Base2DActor* attachment) { _heldAttachment = attachment; }
    // Forgets `attachment` when it is the one carried; it does not notify the actor.
    virtual void Drop(Base2DActor* attachment);

private:
    Engine::Weak<Base2DActor> _heldAttachment;
};

} // namespace Veltra
