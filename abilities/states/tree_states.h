#pragma once

// A tree's two states. Standing, a saw's overlap ability ("saw_tree") fells it and whatever held
// it lets go; felled, a truck's ability ("carry_tree") loads it onto the truck's holder when that
// holds nothing yet. Neither tests or pays costs or plays effects, and neither saves anything.

#include "abilities/states/i_notify_overlap_state.h"
#include "actors/states/actor_state.h"
#include "engine/assets/value_reference.h"

#include <string>
#include <string_view>

namespace Veltra {

class UnharvestedState : public Engine::AssetType<UnharvestedState, ActorState>, public INotifyOverlapState {
public:
    // Set in the editor: the felled state.
    Engine::StringReference _harvestStateId;
    std::string _sawTreeAbilityId = "saw_tree";

    void NotifyOverlap(BaseActionAbility*, const std::vector<Engine::Weak<Base2DActor>>&, const CharacterAbilityArgs&,
                       const PlayEffectsDelegate&) override {}
    void NotifyOverlappedBy(BaseActionAbility* ability, Veltra::Actor* overlappingActor,
                            const PlayEffectsDelegate& playEffects) override;
};

class HarvestedState : public Engine::AssetType<HarvestedState, ActorState>, public INotifyOverlapState {
public:
    static constexpr std::string_view _carryTreeAbilityId = "carry_tree";

    void NotifyOverlap(BaseActionAbility*, const std::vector<Engine::Weak<Base2DActor>>&, const CharacterAbilityArgs&,
                       const PlayEffectsDelegate&) override {}
    void NotifyOverlappedBy(BaseActionAbility* ability, Veltra::Actor* overlappingActor,
                            const PlayEffectsDelegate& playEffects) override;
};

} // namespace Veltra
