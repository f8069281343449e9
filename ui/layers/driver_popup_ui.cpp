/*
 * Offers the eligible characters on a wheel that is built anew at each activation, and keeps the
 * one chosen for its opener to read. Slide and tap calls from the lane are passed to the wheel
 * handler, and do nothing before the first activation has made one. Choosing stores the character
 * first and then asks the controller to close the layer, which leads back to Deactivate and the
 * clearing of the piles.
 */
#include "ui/layers/driver_popup_ui.h"

#include "actors/characters/character_data.h"
#include "actors/characters/character_data_library.h"
#include "engine/assets/object_template.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "flow/save/save_manager.h"
#include "flow/save/unlock_utils.h"
#include "ui/layers/layered_ui_controller.h"

namespace Veltra::UI {

void DriverPopupUI::Activate(LayeredUIController* controller) {
    PopupUI::Activate(controller);
    // A popup closed without choosing must not report the choice of an earlier opening.
    _selectedCharacter = nullptr;
    std::vector<std::pair<int, ItemWheel<CharacterData>>> wheels;
    // Slot 0 is the only slot filled here, and ChooseSelected reads the same one.
    wheels.emplace_back(0, ItemWheel<CharacterData>(EligibleCharacters(), false));
    _uiHandler = std::make_unique<DriverWheeledUI>(driverButtonTemplate.Get(), Piles, std::move(wheels));
    // The piles belong to the popup and outlast each handler, so they are emptied before the new
    // wheel spawns into them.
    _uiHandler->ClearAllPiles();
    _uiHandler->SpawnAllSlots();
}

std::vector<Engine::Weak<CharacterData>> DriverPopupUI::EligibleCharacters() const {
    std::vector<Engine::Weak<CharacterData>> eligible;
    const CharacterDataLibrary* library = characterLibrary.Get();
    if (!library) {
        Engine::Debug::LogError("[DriverPopupUI] no character library: the wheel is empty");
        return eligible;
    }
    SaveManager* saves = SaveManager::Instance();
    // Null without a save manager or an active slot; it is handed to the check below as it is.
    SaveSlot* slot = saves ? saves->ActiveSlot() : nullptr;
    const std::string key = _isCharacterCustomizedKey.Value();
    for (const auto& weak : library->characters)
        if (CharacterData* character = weak.Get();
            character && UnlockUtils::IsUnlocked(*character) && !character->IsCustomAndUninitialized(slot, key))
            eligible.emplace_back(character);
    return eligible;
}

void DriverPopupUI::Deactivate() {
    // Only the piles are emptied: the handler stays until the next activation replaces it.
    if (_uiHandler) _uiHandler->ClearAllPiles();
    PopupUI::Deactivate();
}

void DriverPopupUI::ChooseSelected() {
    // An empty wheel closes without a choice.
    _selectedCharacter = _uiHandler ? _uiHandler->GetData(0, 0) : nullptr;
    if (LayeredUIController* controller = Parent()) controller->DeactivateLayer(LayerID());
}

void DriverPopupUI::PartialSlideToTheRight(int slot, float amount) {
    if (_uiHandler) _uiHandler->AnimationHandler->PartialSlide(slot, ClockwiseMotion::Clockwise, amount);
}

void DriverPopupUI::PartialSlideToTheLeft(int slot, float amount) {
    if (_uiHandler) _uiHandler->AnimationHandler->PartialSlide(slot, ClockwiseMotion::CounterClockwise, amount);
}

void DriverPopupUI::ResetSlidePosition(int slot) {
    Engine::Debug::Log(Engine::format("[DriverPopupUI] ResetSlidePosition for {0}", slot));
    if (!_uiHandler) return;
    IWheeledUIAnimationHandler& animation = *_uiHandler->AnimationHandler;
    // The return takes only the share of the time that is still to go: at a progress of 0.25 and
    // 0.3 s in full, 0.3 - 0.075 = 0.225 s.
    animation.AnimateBackToZero(slot, TimeForFinishSlide - TimeForFinishSlide * animation.ProgressTowardsZero(slot));
}

void DriverPopupUI::CompleteSlideToTheRight(int slot) {
    Engine::Debug::Log(Engine::format("[DriverPopupUI] CompleteSlideToTheRight for slot {0}", slot));
    if (_uiHandler) _uiHandler->DraggingChangeSlot(slot, ClockwiseMotion::Clockwise, 0.8f);
}

void DriverPopupUI::CompleteSlideToTheLeft(int slot) {
    Engine::Debug::Log(Engine::format("[DriverPopupUI] CompleteSlideToTheLeft for slot {0}", slot));
    if (_uiHandler) _uiHandler->DraggingChangeSlot(slot, ClockwiseMotion::CounterClockwise, 0.8f);
}

void DriverPopupUI::SlideToSelectSpecificItem(int slotId, IWheeledUIItem& item) {
    Engine::Debug::Log(Engine::format("[DriverPopupUI] SlideToSelectSpecificItem for slot {0}", slotId));
    if (_uiHandler) _uiHandler->SlideToSelectSpecificItem(slotId, item);
}

} // namespace Veltra::UI
