/*
 * Runs one production as a coroutine: take the ingredients, roll them in, wait for the product,
 * slide it out, go ready again. A refused take ends it before the machine turns busy; a failed
 * product ends it through StopProduction. Each wait is followed by a check of the weak self,
 * because the machine can be destroyed meanwhile.
 */
#include "items/machines/food_recipe_maker.h"

#include "abilities/effects/effect.h"
#include "engine/core/log.h"
#include "engine/core/game_object.h"

#include <vector>

namespace Veltra {

// Only an empty shelf says so aloud; the machine stays ready either way.
void FoodRecipeMaker::OnRefused(Refusal refusal) {
    if (refusal == Refusal::EmptyShelf) PlaySounds(cancelSFX);
}

void FoodRecipeMaker::OnGoPressed() { Engine::StartRoutine(this, SpawnRoutine()); }

Engine::Routine FoodRecipeMaker::SpawnRoutine() { return Spawn(this); }

Engine::Routine FoodRecipeMaker::Spawn(Engine::Weak<FoodRecipeMaker> self) {
    if (!self) co_return;
    const std::optional<std::vector<Actor*>> used = self->TakeIngredients(self->GetActorsOnIntakeShelf());
    if (!used) co_return;
    // Held weakly across the intake wait; if it is gone by then, the rejected promise below takes
    // the same failure path as a factory error.
    const Engine::Weak<CounterRecipe> recipe = self->CurrentRecipe();

    // Busy before the first wait, so a second go in the same frame is ignored.
    self->SetSpawning(true);
    Effect::TriggerEffects(self->GetGameObject(), self->_spawnStartEffectName, self.Get());
    PlayLooping(self->_MachineBackSkeleton(), self->_conveyorsRolling);
    SoundHandle conveyor = PlaySounds(self->conveyorSFX);
    StartParticles(self->_smokeL);
    StartParticles(self->_smokeR);
    self->IntakeIngredients(*used);
    co_await Engine::WaitSeconds(self->_animationTimeForIntakingIngredients);
    if (!self) co_return;

    SoundManager::ReturnAudioSource(conveyor);
    // Forgets the returned sound, so the failure path hands StopProduction an empty handle instead
    // of giving the same source back twice.
    conveyor = {};
    PlayLooping(self->_MachineBackSkeleton(), self->_conveyorsBouncing);
    PlayLooping(self->_MachineFrontSkeleton(), self->_machineBouncing);
    Engine::Promise<Base2DActor*> made;
    if (recipe)
        made = self->RequestProduct(*recipe);
    else
        made.Reject("the recipe is gone");
    co_await made;
    if (!self) co_return;
    // A promise resolved with no actor counts as a failure too.
    if (!made.IsResolved() || !made.Value()) {
        self->ReportNoProduct(made);
        self->StopProduction(conveyor);
        co_return;
    }
    // Weak, since the product may be destroyed during the creation wait; the machine then finishes
    // its cycle without sliding anything out.
    const Engine::Weak<Base2DActor> product = made.Value();
    PlaySounds(self->creationSFX);
    co_await Engine::WaitSeconds(self->_animationTimeForCreatingResult);
    if (!self) co_return;

    PlayLooping(self->_MachineBackSkeleton(), self->_conveyorsRolling);
    ClearTrack(self->_MachineFrontSkeleton(), 0.5f);
    conveyor = PlaySounds(self->conveyorSFX);
    if (product) self->SlideOut(product.Get());
    co_await Engine::WaitSeconds(self->_animationTimeForOutputtingResult);
    if (!self) co_return;

    StartParticles(self->_itemCompleteFX);
    StopParticles(self->_smokeR);
    StopParticles(self->_smokeL);
    self->SetSpawning(false);
    ClearTrack(self->_MachineBackSkeleton(), self->_animationTimeForOutputtingResult);
    SoundManager::ReturnAudioSource(conveyor);
    PlaySounds(self->centerSFX);
}

void FoodRecipeMaker::StopProduction(SoundHandle conveyor) {
    ClearTrack(_MachineBackSkeleton(), 0);
    ClearTrack(_MachineFrontSkeleton(), 0);
    StopParticles(_smokeR);
    StopParticles(_smokeL);
    SoundManager::ReturnAudioSource(conveyor);
    SetSpawning(false);
}

} // namespace Veltra
