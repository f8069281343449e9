/*
 * Runs one production of the machine as a timed coroutine, from the go press to the cancel
 * sequence. The press sets the spawning mark and starts Spawn, which takes ingredients off the
 * shelf, moves them in, asks for the product, slides it out and then starts Cancel. Cancel puts
 * the shed back in its idle loop and clears the mark, so a path that ends a production has to lead
 * there. Both coroutines hold the machine weakly and test it again after each wait.
 */
#include "items/machines/wood_recipe_maker.h"

#include "abilities/effects/effect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>

namespace Veltra {

void WoodRecipeMaker::OnGoPressed() {
    // Set before the routine starts, so the mark already covers the start delay.
    SetSpawning(true);
    Engine::StartRoutine(this, SpawnRoutine());
}

std::vector<Actor*> WoodRecipeMaker::GetActorsOnIntakeShelf() {
    std::vector<Actor*> actors;
    // An actor riding on another is in the hierarchy too, so it is listed beside its carrier.
    // Without a shelf the list is empty.
    if (Engine::Transform* shelf = _intakeShelf.Get()) shelf->GetGameObject()->GetComponentsInChildren(actors, false);
    return actors;
}

std::optional<std::vector<Actor*>> WoodRecipeMaker::SelectUsedIngredients(const std::vector<Actor*>& fromList) {
    std::optional<std::vector<Actor*>> used = RecipeMaker::SelectUsedIngredients(fromList);
    if (!used) CancelSpawning();
    return used;
}

void WoodRecipeMaker::CancelSpawning() { Engine::StartRoutine(this, CancelSpawningCoroutine()); }

Engine::Routine WoodRecipeMaker::CancelSpawningCoroutine() { return Cancel(this); }

// A shelf that cannot make the recipe cancels through its selection already.
void WoodRecipeMaker::OnRefused(Refusal refusal) {
    if (refusal != Refusal::Short) CancelSpawning();
}

Engine::Routine WoodRecipeMaker::SpawnRoutine() { return Spawn(this); }

Engine::Routine WoodRecipeMaker::Spawn(Engine::Weak<WoodRecipeMaker> self) {
    co_await Engine::WaitSeconds(kStartDelay);
    if (!self) co_return;
    // Read after the delay, so what lies on the shelf now counts, not what lay there at the press.
    const std::vector<Actor*> onShelf = self->GetActorsOnIntakeShelf();
    const std::optional<std::vector<Actor*>> used = self->TakeIngredients(onShelf);
    if (!used) co_return;
    // Kept from before the waits, so the product requested later belongs to the recipe current at
    // this point.
    const Engine::Weak<CounterRecipe> recipe = self->CurrentRecipe();

    // Has to come before the intake, while riders can still be told apart by their parent.
    self->KeepWhatRidesOn(onShelf, *used);
    Effect::TriggerEffects(self->GetGameObject(), self->_spawnStartEffectName, self.Get());
    SetShown(self->_litwindow, true);
    SetShown(self->WoodShed_front, true);
    PlayLooping(self->_ShedSkeleton(), self->_frontConveyorRolling);
    SoundHandle conveyor = PlaySounds(self->conveyorSFX);
    self->IntakeIngredients(*used);
    co_await Engine::WaitSeconds(self->_animationTimeForIntakingIngredients);
    if (!self) co_return;

    PlaySounds(self->creationSFX);
    StartParticles(self->_smokeL);
    StartParticles(self->_smokeR);
    SetShown(self->WoodShed_front, false);
    SoundManager::ReturnAudioSource(conveyor);
    // The handle is emptied once its source is returned; the second conveyor run fills it again.
    conveyor = {};
    PlayLooping(self->_ShedSkeleton(), self->_machineBouncing);
    co_await Engine::WaitSeconds(self->_animationTimeForCreatingResult);
    if (!self) co_return;

    SetShown(self->WoodShed_front, true);
    PlayLooping(self->_ShedSkeleton(), self->_backConveyorRolling);
    conveyor = PlaySounds(self->conveyorSFX);
    // Without a recipe the promise is rejected here, so the await below still ends and the run
    // takes the no-product branch.
    Engine::Promise<Base2DActor*> made;
    if (recipe)
        made = self->RequestProduct(*recipe);
    else
        made.Reject("the recipe is gone");
    co_await made;
    if (!self) co_return;
    // A promise resolved with a null actor counts as no product, just like a rejected one.
    const bool madeOne = made.IsResolved() && made.Value();
    if (madeOne) {
        self->SlideOut(made.Value());
        co_await Engine::WaitSeconds(self->_animationTimeForOutputtingResult);
        if (!self) co_return;
        StartParticles(self->_itemCompleteFX);
    } else {
        self->ReportNoProduct(made);
    }
    // Both outcomes share this clean-up.
    StopParticles(self->_smokeR);
    StopParticles(self->_smokeL);
    SetShown(self->_litwindow, false);
    SoundManager::ReturnAudioSource(conveyor);
    if (madeOne) PlaySounds(self->centerSFX);
    // Success ends here too, because Cancel restores the idle loop and clears the mark.
    self->CancelSpawning();
}

Engine::Routine WoodRecipeMaker::Cancel(Engine::Weak<WoodRecipeMaker> self) {
    if (!self) co_return;
    PlaySounds(self->cancelSFX);
    PlayOnce(self->_SignSkeleton(), self->_centerButtonCancel);
    co_await Engine::WaitSeconds(kCancelSeconds);
    if (!self) co_return;
    PlayLooping(self->_ShedSkeleton(), self->_machineIdle);
    // Cleared last, so the mark stays on through the cancel animation.
    self->SetSpawning(false);
}

void WoodRecipeMaker::KeepWhatRidesOn(const std::vector<Actor*>& onShelf, const std::vector<Actor*>& used) {
    Engine::Transform* shelf = _intakeShelf.Get();
    if (!shelf) return;
    for (Actor* actor : onShelf) {
        Engine::Transform* parent = actor->GetTransform()->Parent();
        const Actor* below = parent ? parent->GetGameObject()->GetComponent<Actor>() : nullptr;
        // Only the direct parent counts. With a cup on a used plank and a coin on the cup, the cup
        // moves to the shelf and the coin stays on the cup.
        if (!below || std::find(used.begin(), used.end(), below) == used.end()) continue;
        if (auto* rider = dynamic_cast<Base2DActor*>(actor)) rider->SetHoldingObject(nullptr);
        Base2DActor::Reparent(actor->GetTransform(), shelf);
    }
}

void WoodRecipeMaker::SetShown(const Engine::Weak<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* target = object.Get()) target->SetActive(shown);
}

} // namespace Veltra
