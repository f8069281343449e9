#pragma once

// The wood shed: like the food machine, with its button animations on the sign, the busy mark
// set at the go press and production starting 0.5 s later, every active actor in the shelf's
// hierarchy offered as an ingredient (what rides on a used one is put back on the shelf first),
// a lit window and a front that hides while the product is made, and a cancel sequence that
// ends every go press, made or not.

#include "items/machines/recipe_maker.h"

#include <string>

namespace Veltra {

class WoodRecipeMaker : public RecipeMaker {
public:
    // Seconds from the go press to the start of production, and from the cancel to the idle loop.
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kCancelSeconds = 0.5f;

    // Set in the editor.
    Engine::Weak<Engine::GameObject> WoodShed_front;
    Engine::Weak<Engine::SkeletonAnimation> _signSkeleton;
    Engine::Weak<Engine::SkeletonAnimation> _shedSkeleton;
    std::string _centerButtonCancel;
    std::string _machineIdle;
    std::string _frontConveyorRolling;
    std::string _backConveyorRolling;
    Engine::Weak<Engine::GameObject> _litwindow;

    Engine::SkeletonAnimation* _SignSkeleton() const { return _signSkeleton.Get(); }
    Engine::SkeletonAnimation* _ShedSkeleton() const { return _shedSkeleton.Get(); }

    std::vector<Actor*> GetActorsOnIntakeShelf() override;
    // A failed selection also starts the cancel sequence.
    std::optional<std::vector<Actor*>> SelectUsedIngredients(const std::vector<Actor*>& fromList) override;
    Engine::Routine SpawnRoutine();
    void CancelSpawning();
    Engine::Routine CancelSpawningCoroutine();

protected:
    std::string_view ClassName() const override { return "WoodRecipeMaker"; }
    std::string_view MakerName() const override { return "Wood Maker"; }
    Engine::SkeletonAnimation* ButtonSkeleton() const override { return _SignSkeleton(); }
    void OnGoPressed() override;
    void OnRefused(Refusal refusal) override;

private:
    static Engine::Routine Spawn(Engine::Weak<WoodRecipeMaker> self);
    static Engine::Routine Cancel(Engine::Weak<WoodRecipeMaker> self);
    // What rides on a used ingredient goes back onto the shelf, so it survives the ingredient.
    void KeepWhatRidesOn(const std::vector<Actor*>& onShelf, const std::vector<Actor*>& used);
    static void SetShown(const Engine::Weak<Engine::GameObject>& object, bool shown);
};

} // namespace Veltra
