#pragma once

// The driver popup: the characters the child may use on a one-slot wheel (slot 0), swiped or
// tapped through its slider lane, and a choose control. The drive screen shows it, waits while
// it is shown and reads SelectedCharacter (none unless choose was pressed on a character).

#include "engine/assets/value_reference.h"
#include "ui/popups/popup_ui.h"
#include "ui/wheels/driver_wheeled_ui.h"
#include "ui/wheels/wheeled_ui_pile.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {
class CharacterData;
class CharacterDataLibrary;
} // namespace Veltra

namespace Veltra::UI {

class IWheeledUIItem;

class DriverPopupUI : public PopupUI {
public:
    static constexpr const char* ID = "driver_popup";

    // Set in the editor. A root that carries a DriverMenuCharacterItem.
    Engine::Weak<Engine::ObjectTemplate> driverButtonTemplate;
    std::vector<WheeledUIPile> Piles;
    Engine::Weak<CharacterDataLibrary> characterLibrary;
    // Key of the customised flag in a character's actor chunk.
    Engine::StringReference _isCharacterCustomizedKey;
    // Seconds a slide takes to come back from its full length.
    float TimeForFinishSlide = 0.3f;

    std::string LayerID() const override { return ID; }
    // Builds the wheel of eligible characters, starting on the first.
    void Activate(LayeredUIController* controller) override;
    void Deactivate() override;

    // None until a character is chosen; cleared at each activation.
    CharacterData* SelectedCharacter() const { return _selectedCharacter.Get(); }
    // The wheel of the last activation; none before the first.
    DriverWheeledUI* UIHandler() const { return _uiHandler.get(); }
    // Takes the current character (none on an empty wheel) and closes.
    void ChooseSelected();

    // For the slider lane: "right" is Clockwise, "left" CounterClockwise.
    void PartialSlideToTheRight(int slot, float amount);
    void PartialSlideToTheLeft(int slot, float amount);
    void ResetSlidePosition(int slot);
    void CompleteSlideToTheRight(int slot);
    void CompleteSlideToTheLeft(int slot);
    void SlideToSelectSpecificItem(int slotId, IWheeledUIItem& item);

private:
    std::vector<Engine::Weak<CharacterData>> EligibleCharacters() const;

    Engine::Weak<CharacterData> _selectedCharacter;
    std::unique_ptr<DriverWheeledUI> _uiHandler;
};

} // namespace Veltra::UI
