/*
 * Each call walks the list past missing and already active objects and switches on the first one
 * left.
 */
#include "abilities/props/turn_on_next_item_in_list.h"

#include "engine/core/game_object.h"

namespace Veltra::Abilities {

void TurnOnNextItemInList::TurnOnNext() {
    for (const Engine::Weak<Engine::GameObject>& object : objectsToTurnOn) {
        if (!object || object->ActiveInHierarchy()) continue;
        object->SetActive(true);
        return;
    }
}

} // namespace Veltra::Abilities
