#include "abilities/controllers/controller.h"

#include "actors/base_2d_actor.h"

namespace Veltra {

void Controller::Possess(Base2DActor* pawn) {
    Base2DActor* current = _possessedPawn.Get();
    if (pawn == current) return;
    if (current) current->NotifyControllerChanged(nullptr);
    _possessedPawn = pawn;
    if (pawn) pawn->NotifyControllerChanged(this);
}

void Controller::Unpossess() {
    Base2DActor* current = _possessedPawn.Get();
    if (!current) return;
    current->NotifyControllerChanged(nullptr);
    _possessedPawn = nullptr;
}

} // namespace Veltra
