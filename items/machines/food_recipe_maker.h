#pragma once

// The food machine: the go button takes the shelf's ingredients for the shown recipe, rolls them
// into the machine on its back conveyor, bounces while the product is made and slides it out.
// A product the factory cannot make ends production with an error and the machine ready again.

#include "items/machines/recipe_maker.h"

#include <string>

namespace Veltra {

class FoodRecipeMaker : public RecipeMaker {
public:
    // Set in the editor.
    Engine::Weak<Engine::SkeletonAnimation> _machineFrontSkeleton;
    Engine::Weak<Engine::SkeletonAnimation> _machineBackSkeleton;
    std::string _conveyorsRolling;
    std::string _conveyorsBouncing;

    Engine::SkeletonAnimation* _MachineFrontSkeleton() const { return _machineFrontSkeleton.Get(); }
    Engine::SkeletonAnimation* _MachineBackSkeleton() const { return _machineBackSkeleton.Get(); }

    // The production routine, run on the machine.
    Engine::Routine SpawnRoutine();

protected:
    std::string_view ClassName() const override { return "FoodRecipeMaker"; }
    std::string_view MakerName() const override { return "Food Maker"; }
    Engine::SkeletonAnimation* ButtonSkeleton() const override { return _MachineFrontSkeleton(); }
    void OnGoPressed() override;
    void OnRefused(Refusal refusal) override;

private:
    static Engine::Routine Spawn(Engine::Weak<FoodRecipeMaker> self);
    // Conveyors, bouncing, smoke and the conveyor sound stop; the machine is ready.
    void StopProduction(SoundHandle conveyor);
};

} // namespace Veltra
