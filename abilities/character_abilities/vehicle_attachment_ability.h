#pragma once

// An action ability that works only while its actor is mounted on a vehicle: a harvester header
// dragged about on its own does nothing, on a dragged vehicle it does the wrapped kind's work.
// The actor is the ability's owner, taken anew at every run (an instance may serve another
// attachment next time); a run that does nothing ends as every action ability's run does.
//
//     class VehicleAttachmentHarvestAbility : public VehicleAttachmentAbility<HarvestAbility> {};

#include "abilities/character_abilities/base_action_ability.h"
#include "abilities/character_abilities/character_ability_manager.h"
#include "actors/base_2d_actor.h"
#include "engine/async/routine.h"
#include "engine/core/game_object.h"

#include <type_traits>

namespace Veltra {

template <typename Wrapped>
class VehicleAttachmentAbility : public Wrapped {
    static_assert(std::is_base_of_v<BaseActionAbility, Wrapped>);

public:
    // The attachment the last run tested.
    Base2DActor* AttachmentActor() const { return actor.Get(); }

protected:
    Engine::Routine RunActionAbility(Engine::Weak<CharacterAbilityManager> parentManager,
                                     CharacterAbilityArgs args) override {
        return RunOnVehicle(this, parentManager, std::move(args));
    }

private:
    static Engine::Routine RunOnVehicle(Engine::Weak<VehicleAttachmentAbility> self,
                                        Engine::Weak<CharacterAbilityManager> parentManager, CharacterAbilityArgs args) {
        if (!self) co_return;
        Base2DActor* owner = self->Owner();
        if (!owner)
            if (CharacterAbilityManager* manager = parentManager.Get())
                owner = manager->GetGameObject()->template GetComponent<Base2DActor>();
        self->actor = owner;
        if (owner && owner->HoldingVehicle()) {
            const Engine::RoutineHandle steps =
                Engine::StartRoutine(self.Get(), self->Wrapped::RunActionAbility(parentManager, std::move(args)));
            co_await steps;
        }
        // Stopped by itself or never started: the base run then ends the ability.
        co_await Engine::NextFrame();
    }

    Engine::Weak<Base2DActor> actor;
};

} // namespace Veltra
