#pragma once

// The characters showroom over a play area's character tray: the selected character outlined,
// edit and delete for the characters the child made, and the way to the character creator for
// the next free custom character. The creator reads the same dotted path as
// lastSelectedCharacterKey.

#include "engine/assets/value_reference.h"
#include "engine/async/routine.h"
#include "ui/menus/object_selection_menu_ui.h"

#include <string>

namespace Engine {
class GameObject;
class ObjectTemplate;
} // namespace Engine

namespace Veltra {
class CharacterDataLibrary;
class Draggable2DCharacter;
class LoadArea;
} // namespace Veltra

namespace Veltra::UI {

class CharacterSelection;

class CharactersMenuUI : public ObjectSelectionMenuUI {
public:
    static constexpr const char* ID = "characters_menu";

    // Set in the editor.
    Engine::Weak<CharacterDataLibrary> _characterLibrary;
    Engine::Weak<Engine::GameObject> addButtonObject;
    Engine::Weak<Engine::GameObject> editButtonObject;
    Engine::Weak<Engine::GameObject> editButtonCharacterObject;
    Engine::Weak<Engine::GameObject> deleteButtonObject;
    Engine::StringReference lastSelectedCharacterKey;
    // Its root carries a CharacterOutline with a mesh renderer of its own.
    Engine::Weak<Engine::ObjectTemplate> outlineTemplate;
    Engine::Weak<LoadArea> CharacterCreationLoadArea;
    // Shown in place of the other buttons while the tray is empty.
    Engine::Weak<Engine::GameObject> firstEmptyCharacterButton;

    std::string LayerID() const override { return ID; }
    bool ShowEmptySpot() const override;
    std::string MemoryKey() const override { return lastSelectedCharacterKey.Value(); }
    void UpdateButtons(bool currentlyDragging) override;
    void UpdateHighlightsForSelection() override;
    std::string GetIDOfElement(int elementIndex) override;
    float GetXPositionOfElement(int elementIndex) override;
    int GetElementCount() override;
    bool IsInSelection(Draggable2DPawn* pawn, int& index) override;

    // Once the tray is filled: outlines on its characters, then the remembered one, snapped to.
    void OnCharactersInitialized();
    // Asks first; deletes the selected character from the tray, the area and the slot.
    void OnDeleteCharacter();
    void GoToCreateCharacter();

private:
    CharacterSelection* Tray() const;
    static Engine::Routine DeleteRoutine(Engine::Weak<CharactersMenuUI> self, Engine::Weak<Draggable2DCharacter> character);
    void Delete(Draggable2DCharacter& character);
};

} // namespace Veltra::UI
