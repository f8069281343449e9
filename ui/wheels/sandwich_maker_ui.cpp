/*
 * Runs three ingredient wheels from opening to a confirmed stack. Activate builds the wheels and
 * hands them with `Piles` to a new manager; the slide and tap methods pass the movement to that
 * manager or its animation handler, play the placing sound and let ResetSlots repair the piles.
 * Confirming copies the centre entries into `_confirmedData` and starts a routine that animates,
 * raises the event and closes. `_uiHandler` is null until the first activation, so the slide, tap
 * and confirm methods test it, and `_assemblyAnimationRunning` locks out confirm and cancel.
 */
#include "ui/wheels/sandwich_maker_ui.h"

#include "engine/assets/object_template.h"
#include "engine/assets/random.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "flow/sound/play_sound_set_helper.h"
#include "items/sandwich/sandwich_maker_assembly_animation_handler.h"
#include "items/sandwich/sandwich_maker_data.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/wheels/sandwich_maker_ingredient.h"

#include <chrono>

namespace Veltra::UI {

namespace {

constexpr float kDraggedSlideTime = 0.8f;

} // namespace

// Keeps the order of the collection, which becomes the order on the wheel. An unset collection
// gives an empty list.
std::vector<Engine::Weak<SandwichMakerData>> SandwichMakerUI::GetIngredientsMatchingBreadness(bool isBread) const {
    std::vector<Engine::Weak<SandwichMakerData>> matching;
    if (const SandwichMakerDataCollection* all = _data.Get())
        for (SandwichMakerData* entry : all->Items())
            if (entry->isBread == isBread) matching.emplace_back(entry);
    return matching;
}

void SandwichMakerUI::Activate(LayeredUIController* controller) {
    LayeredUI::Activate(controller);
    std::vector<std::pair<int, ItemWheel<SandwichMakerData>>> wheels;
    wheels.emplace_back(0, ItemWheel<SandwichMakerData>(GetIngredientsMatchingBreadness(true), false));
    // The added none entry makes a wheel of four fillings five entries long: it starts on the gap
    // at index 0, and offset -1 wraps to index 4, the last filling.
    wheels.emplace_back(1, ItemWheel<SandwichMakerData>(GetIngredientsMatchingBreadness(false), true));
    wheels.emplace_back(2, ItemWheel<SandwichMakerData>(GetIngredientsMatchingBreadness(false), true));
    if (wheels.front().second.Count() == 0) Engine::Debug::LogWarning("[SandwichMakerUI] there is no bread to choose");
    // The new manager is built before the assignment destroys the old one, whose animation handler
    // then kills the tweens on the items in these piles. Clearing and spawning come after that, so
    // the old handler does not touch the fresh items.
    _uiHandler = std::make_unique<SandwichMakerUIHandler>(_ingredientTemplate.Get(), Piles, std::move(wheels));
    _uiHandler->ClearAllPiles();
    _uiHandler->SpawnAllSlots();
    // Closing in the middle of an assembly ends the routine before it resets this flag; left set,
    // it would block confirm and cancel on the reopened screen.
    _assemblyAnimationRunning = false;
    // The engine's local clock: the same in every headless run.
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(Engine::Time::LocalNow().time_since_epoch());
    // The seed lies between 0 and 999 and has to be set before the spins, which draw from it.
    Engine::Random::InitState(static_cast<std::uint32_t>(sinceEpoch.count() % 1000));
    for (int slot = 0; slot < 3; ++slot) SpinSlot(slot);
}

void SandwichMakerUI::SpinSlot(int slot) {
    if (_maxAmountOfSpins <= 0) return;
    const auto direction = Engine::Random::Range(0, 2) == 1 ? ClockwiseMotion::Clockwise : ClockwiseMotion::CounterClockwise;
    // The upper bound is left out: 3 and 7 give 3 to 6 steps, or 0.9 to 1.8 seconds at 0.3 per
    // step. In the same way (0, 2) above gives 0 or 1.
    const int steps = Engine::Random::Range(_minAmountOfSpins, _maxAmountOfSpins);
    if (steps <= 0) return;
    _uiHandler->AnimateChangingSlot(slot, direction, {}, steps, _timeForFinishSlide);
}

void SandwichMakerUI::PlacingSound() {
    if (PlaySoundSetHelper* helper = SoundSetHelper.Get()) helper->PlaySoundSet(_sfxWhenPlacingIngredient.Get());
}

void SandwichMakerUI::PartialSlideToTheRight(int slot, float amount) {
    // Tested first because PartialSlide cancels the slot's tweens: a drag during a spin would
    // otherwise cut the spin off.
    if (!_uiHandler || _uiHandler->AnimationHandler->AnimationIsPlaying()) return;
    _uiHandler->AnimationHandler->PartialSlide(slot, ClockwiseMotion::Clockwise, amount);
    PlacingSound();
    ResetSlots(slot);
}

void SandwichMakerUI::PartialSlideToTheLeft(int slot, float amount) {
    if (!_uiHandler || _uiHandler->AnimationHandler->AnimationIsPlaying()) return;
    _uiHandler->AnimationHandler->PartialSlide(slot, ClockwiseMotion::CounterClockwise, amount);
    PlacingSound();
    ResetSlots(slot);
}

void SandwichMakerUI::CompleteSlideToTheRight(int slot) {
    Engine::Debug::Log(Engine::format("[SandwichMakerUI] CompleteSlideToTheRight for slot {0}", slot));
    if (!_uiHandler) return;
    _uiHandler->DraggingChangeSlot(slot, ClockwiseMotion::Clockwise, kDraggedSlideTime);
    PlacingSound();
    ResetSlots(slot);
}

void SandwichMakerUI::CompleteSlideToTheLeft(int slot) {
    Engine::Debug::Log(Engine::format("[SandwichMakerUI] CompleteSlideToTheLeft for slot {0}", slot));
    if (!_uiHandler) return;
    _uiHandler->DraggingChangeSlot(slot, ClockwiseMotion::CounterClockwise, kDraggedSlideTime);
    PlacingSound();
    ResetSlots(slot);
}

void SandwichMakerUI::SlideToSelectSpecificItem(int slotId, IWheeledUIItem& item) {
    Engine::Debug::Log(Engine::format("[SandwichMakerUI] SlideToSelectSpecificItem for slot {0}", slotId));
    if (!_uiHandler) return;
    _uiHandler->SlideToSelectSpecificItem(slotId, item);
    PlacingSound();
    ResetSlots(slotId);
}

// After the reset of the one slot, the ingredients found below the screen, whichever wheel they
// belong to, and their images are put at local zero, so no offset of a drag remains.
void SandwichMakerUI::ResetSlidePosition(int slot) {
    ResetSlidePosition(slot, 0);
    std::vector<SandwichMakerIngredient*> items;
    GetGameObject()->GetComponentsInChildren(items);
    for (SandwichMakerIngredient* item : items) {
        item->GetTransform()->SetLocalPosition({0, 0, 0});
        if (Engine::Image* image = item->Renderer.Get()) image->GetTransform()->SetLocalPosition({0, 0, 0});
    }
}

void SandwichMakerUI::ResetSlidePosition(int slot, float time) {
    if (!_uiHandler) return;
    _uiHandler->AnimationHandler->AnimateBackToZero(slot, time);
    ResetSlots(slot);
}

void SandwichMakerUI::ResetSlots(int slot) {
    WheeledUIPile* pile = _uiHandler ? _uiHandler->GetPile(slot) : nullptr;
    // A slot without a pile of its number has nothing to check.
    if (!pile) return;
    for (const WheeledUIPile::WheeledUISlot& each : pile->Slots) {
        Engine::Transform* transform = each.Transform.Get();
        // A hidden gap is still a child, so an empty filling does not count as a lost item. The
        // first transform without a child rebuilds all piles, which makes a look at the remaining
        // ones needless.
        if (!transform || transform->ChildCount() > 0) continue;
        _uiHandler->ClearAllPiles();
        _uiHandler->SpawnAllSlots();
        return;
    }
}

void SandwichMakerUI::OnConfirmClicked() {
    if (!_uiHandler) return;
    // Running spins are brought to their end before any entry is read, since offset 0 is counted
    // from the wheel's current index, which an unfinished spin may still change.
    if (_uiHandler->AnimationHandler->AnimationIsPlaying())
        for (int slot = 0; slot < 3; ++slot) _uiHandler->ImmediatelyFinishSlotAnimation(slot, true);
    if (_assemblyAnimationRunning) return;
    if (!_uiHandler->GetData(0, 0)) {
        Engine::Debug::LogWarning("[SandwichMakerUI] no bread to make a sandwich with");
        return;
    }
    _confirmedData.clear();
    // Slot 0 is read twice, once for each slice: bread A, an empty first filling and B are stored
    // as A, none, B, A.
    for (int slot : {0, 1, 2, 0}) _confirmedData.emplace_back(_uiHandler->GetData(slot, 0));
    Engine::StartRoutine(this, AssemblyAnimationThenClose(this));
}

void SandwichMakerUI::OnCancelClicked() {
    if (_assemblyAnimationRunning) return;
    if (LayeredUIController* controller = Parent())
        controller->DeactivateLayer(this);
    else
        Deactivate();
}

// The entries are weak, so an ingredient that no longer exists reads as none, just like an empty
// filling. Before the first confirmation nothing is appended.
void SandwichMakerUI::GetConfirmedIngredients(std::vector<SandwichMakerData*>& data) const {
    for (const auto& entry : _confirmedData) data.push_back(entry.Get());
}

// Holds the screen weakly because it may be destroyed during the wait or by a listener of the
// event; `self` is tested again after both.
Engine::Routine SandwichMakerUI::AssemblyAnimationThenClose(Engine::Weak<SandwichMakerUI> self) {
    self->_assemblyAnimationRunning = true;
    if (Engine::GameObject* hidden = self->HideWhileAnimating.Get()) hidden->SetActive(false);
    if (PlaySoundSetHelper* helper = self->SoundSetHelper.Get()) helper->PlaySoundSet(self->SandwichAssemblySound.Get());
    SandwichMakerAssemblyAnimationHandler* handler = self->AssemblyAnimationHandler.Get();
    WheeledUIPile* centre = self->_uiHandler ? self->_uiHandler->GetPile(0) : nullptr;
    // Without a handler or a centre pile the animation is skipped and the confirmation goes
    // straight through.
    if (handler && centre) {
        Engine::RoutineHandle assembly = Engine::StartRoutine(handler, handler->RunAnimation(*centre));
        co_await assembly;
        if (!self) co_return;
    }
    if (Engine::VoidGameEvent* confirmed = self->_onConfirmSandwich.Get()) confirmed->Raise(self.Get());
    if (!self) co_return;
    // Closing hides the screen's object, which ends this routine: everything else first.
    if (Engine::GameObject* hidden = self->HideWhileAnimating.Get()) hidden->SetActive(true);
    if (SandwichMakerAssemblyAnimationHandler* assembled = self->AssemblyAnimationHandler.Get()) assembled->Clear();
    self->_assemblyAnimationRunning = false;
    if (LayeredUIController* controller = self->Parent())
        controller->DeactivateLayer(self.Get());
    else
        self->Deactivate();
}

} // namespace Veltra::UI
