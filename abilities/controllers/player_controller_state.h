#pragma once

#include "abilities/controllers/controller_state.h"
#include "core/caches/qfn_component_cache.h"
#include "engine/assets/game_event.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class InputPlayer;
}

namespace Veltra {

class AreaCollection;
class EquipmentSlotActionMapping;
class PlayerController;
namespace Tags {
class Tag;
}

// What a player state does with its player's input maps on entry (and undoes on exit).
enum class PlayerControllerInputMapActivation : std::int32_t { All = 0, None = 1, Exclusive = 2, Ignore = 3 };

// A state of a player controller: switches its player's input maps on entry, puts them back on
// exit, and reports the actions mapped to equipment slots.
class PlayerControllerState : public Engine::AssetType<PlayerControllerState, ControllerState> {
public:
    // Set in the editor.
    PlayerControllerInputMapActivation _inputMapActivation = PlayerControllerInputMapActivation::Ignore;
    bool _resetInputCategoriesOnExit = true;
    std::vector<std::string> _exclusiveInputCategories;
    // The current area is its first active and enabled member.
    Engine::Weak<AreaCollection> _areas;
    std::vector<Engine::Weak<Tags::Tag>> _tags;
    // Carry the action id.
    Engine::Weak<Engine::IntGameEvent> _onEquipmentSlotActionPressed;
    Engine::Weak<Engine::IntGameEvent> _onEquipmentSlotActionReleased;

    const std::vector<Engine::Weak<Tags::Tag>>& Tags() const { return _tags; }
    // The owner when it is a player controller.
    Veltra::PlayerController* PlayerController() const;
    virtual bool AllowEquipmentSlotActions() const { return true; }
    // Raises the pressed or released event of each mapped slot whose action went down or up
    // this frame.
    virtual void UpdateEquipmentSlotActionMapping(Engine::InputPlayer* inputPlayer);

    void Enter() override;
    void Exit(bool forceExit) override;

protected:
    // The owner's input player, bound once when missing; none without one.
    Engine::InputPlayer* OwnerInputPlayer() const;

private:
    // Map id to whether it was enabled at entry.
    std::unordered_map<int, bool> _controllerMapStates;
    Engine::Weak<EquipmentSlotActionMapping> _equipmentSlotActionMapping;
};

} // namespace Veltra
