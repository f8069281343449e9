#pragma once

#include "engine/core/component.h"

namespace Veltra {

class Base2DActor;

// Someone who acts on the world: possesses at most one pawn, which it tells whenever it
// takes or gives it up. The pawn is held weakly: a destroyed pawn reads as none.
class Controller : public Engine::Component {
public:
    Base2DActor* PossessedPawn() const { return _possessedPawn.Get(); }

    // Possessing the pawn already possessed (none included) does nothing.
    virtual void Possess(Base2DActor* pawn);
    virtual void Unpossess();

private:
    Engine::Weak<Base2DActor> _possessedPawn;
};

} // namespace Veltra
