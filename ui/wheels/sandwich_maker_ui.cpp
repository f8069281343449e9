#include "ui/wheels/sandwich_maker_ui.h"

#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "flow/sound/sound_manager.h"
#include "items/sandwich/sandwich_maker_assembly_animation_handler.h"
#include "items/sandwich/sandwich_maker_data.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/wheels/sandwich_maker_ingredient.h"

namespace Veltra::UI {

void SandwichMakerUI::Activate(LayeredUIController* controller) {
    LayeredUI::Activate(controller);
    _uiHandler = std::make_unique<SandwichMakerUIHandler>(_ingredientTemplate.Get(), Piles);
    _assemblyAnimationRunning = false;
}

void SandwichMakerUI::OnConfirmClicked() {
    if (_assemblyAnimationRunning) return;
    _confirmedData.clear();
    for (int slotId : {0, 1, 2, 0}) _confirmedData.emplace_back(CentreEntry(slotId));
    Engine::StartRoutine(this, AssemblyAnimationThenClose(this));
}

void SandwichMakerUI::GetConfirmedIngredients(std::vector<SandwichMakerData*>& data) const {
    for (const auto& entry : _confirmedData) data.push_back(entry.Get());
}

Engine::Routine SandwichMakerUI::AssemblyAnimationThenClose(Engine::Weak<SandwichMakerUI> self) {
    self->_assemblyAnimationRunning = true;
    if (Engine::GameObject* hidden = self->HideWhileAnimating.Get()) hidden->SetActive(false);
    if (SoundSet* sound = self->SandwichAssemblySound.Get()) SoundManager::PlaySound(sound);
    SandwichMakerAssemblyAnimationHandler* handler = self->AssemblyAnimationHandler.Get();
    WheeledUIPile* centre = self->_uiHandler ? self->_uiHandler->GetPile(0) : nullptr;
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

SandwichMakerData* SandwichMakerUI::CentreEntry(int slotId) {
    WheeledUIPile* centre = _uiHandler ? _uiHandler->GetPile(0) : nullptr;
    const std::vector<Engine::Transform*> transforms =
        centre ? centre->GetTransformsForSlotId(slotId) : std::vector<Engine::Transform*>{};
    if (transforms.empty()) return nullptr;
    Engine::Transform* slot = transforms.front();
    for (int i = 0; i < slot->ChildCount(); ++i)
        if (auto* item = slot->GetChild(i)->GetComponent<SandwichMakerIngredient>()) return item->RepresentedData();
    return nullptr;
}

} // namespace Veltra::UI
