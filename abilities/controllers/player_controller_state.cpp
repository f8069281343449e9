/*
 * Switches the owning player's input maps on entry, restores them on exit and turns button changes
 * into slot events. Entry finds the slot mapping on the controller and records which maps are
 * enabled before it changes any. Exit uses that record, so the two calls belong in pairs. The slot
 * update does nothing unless entry found a mapping and the caller passes an input player.
 */
#include "abilities/controllers/player_controller_state.h"

#include "abilities/controllers/equipment_slot_action_mapping.h"
#include "abilities/controllers/player_controller.h"
#include "engine/core/game_object.h"
#include "engine/input/input_actions.h"

namespace Veltra {

PlayerController* PlayerControllerState::PlayerController() const {
    return dynamic_cast<Veltra::PlayerController*>(Controller());
}

Engine::InputPlayer* PlayerControllerState::OwnerInputPlayer() const {
    Veltra::PlayerController* owner = PlayerController();
    return owner ? owner->InputPlayer() : nullptr;
}

void PlayerControllerState::Enter() {
    ControllerState::Enter();
    Veltra::Controller* owner = Controller();
    _equipmentSlotActionMapping = owner ? owner->GetComponent<EquipmentSlotActionMapping>() : nullptr;
    // Leaves before anything is recorded or switched; the slot mapping above is still looked up.
    if (_inputMapActivation == PlayerControllerInputMapActivation::Ignore) return;
    Engine::InputPlayer* player = OwnerInputPlayer();
    if (!player) return;
    // Must come before the switch, which overwrites the flags. With map 1 on and map 2 off, None
    // turns both off and exit brings back 1 on, 2 off.
    if (_resetInputCategoriesOnExit) {
        _controllerMapStates.clear();
        for (const Engine::ControllerMap& map : player->Maps()) _controllerMapStates[map.id] = map.enabled;
    }
    switch (_inputMapActivation) {
    case PlayerControllerInputMapActivation::All: player->SetAllMapsEnabled(true); break;
    case PlayerControllerInputMapActivation::None: player->SetAllMapsEnabled(false); break;
    case PlayerControllerInputMapActivation::Exclusive:
        // Everything goes off first, so just the listed categories end up on; an empty list leaves
        // all maps off.
        player->SetAllMapsEnabled(false);
        for (const std::string& category : _exclusiveInputCategories) player->SetMapsEnabled(true, category);
        break;
    case PlayerControllerInputMapActivation::Ignore: break;
    }
}

void PlayerControllerState::Exit(bool forceExit) {
    _equipmentSlotActionMapping = nullptr;
    // Maps without a record, such as those added since entry, keep their current flag.
    if (_resetInputCategoriesOnExit)
        if (Engine::InputPlayer* player = OwnerInputPlayer())
            for (Engine::ControllerMap& map : player->Maps())
                if (auto recorded = _controllerMapStates.find(map.id); recorded != _controllerMapStates.end())
                    map.enabled = recorded->second;
    ControllerState::Exit(forceExit);
}

void PlayerControllerState::UpdateEquipmentSlotActionMapping(Engine::InputPlayer* inputPlayer) {
    EquipmentSlotActionMapping* mapping = _equipmentSlotActionMapping.Get();
    if (!mapping || !inputPlayer) return;
    for (Tags::Tag* slot : mapping->MappedSlots()) {
        int action = 0;
        if (!mapping->TryGetMapping(slot, action)) continue;
        // Down is tested first, so a slot raises at most one event per call. Slots sharing an
        // action each raise it with the same id.
        if (inputPlayer->GetButtonDown(action)) {
            if (auto* pressed = _onEquipmentSlotActionPressed.Get()) pressed->Raise(action);
        } else if (inputPlayer->GetButtonUp(action)) {
            if (auto* released = _onEquipmentSlotActionReleased.Get()) released->Raise(action);
        }
    }
}

} // namespace Veltra
