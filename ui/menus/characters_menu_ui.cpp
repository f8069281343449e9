/*
 * Presents the characters in the current area's tray as a row, with an outline on the selected one
 * and buttons that suit it. The row queries ask for the tray afresh each time, and
 * _currentSelection picks the character that highlighting, the buttons and deleting work on.
 * Outlines are made once the tray is filled, since highlighting looks for them on the characters.
 * Deleting waits in a coroutine for a confirmation, then clears the character from tray, save slot
 * and scene; creating leaves a free character's id in the save slot and loads the creator's area.
 */
#include "ui/menus/characters_menu_ui.h"

#include "actors/characters/character_data.h"
#include "actors/characters/character_data_library.h"
#include "actors/characters/character_outline.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "flow/areas/load_area.h"
#include "flow/areas/play_area.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "ui/popups/delete_confirm_ui.h"
#include "ui/popups/popup_template_ui.h"
#include "ui/popups/popup_ui.h"
#include "ui/selection/object_selection.h"

#include <memory>
#include <vector>

namespace Veltra::UI {

using Engine::Debug;

namespace {

// An unset reference is skipped, so a scene can leave out a button.
void SetShown(const Engine::Weak<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* button = object.Get()) button->SetActive(shown);
}

} // namespace

// Looked up on each call rather than kept, so it follows the active area; null when there is no
// area, which callers have to allow for.
CharacterSelection* CharactersMenuUI::Tray() const {
    PlayArea* area = activeArea();
    return area ? area->CharacterSelection() : nullptr;
}

bool CharactersMenuUI::ShowEmptySpot() const {
    const CharacterDataLibrary* library = _characterLibrary.Get();
    return library && library->GetUnitializedCustomCharacterCount() > 0;
}

// The row

std::string CharactersMenuUI::GetIDOfElement(int elementIndex) {
    // An empty id stands for no tray or no character at that index.
    CharacterSelection* tray = Tray();
    Draggable2DCharacter* character = tray ? tray->GetHeldCharacter(elementIndex) : nullptr;
    return character ? character->CharacterID() : std::string();
}

float CharactersMenuUI::GetXPositionOfElement(int elementIndex) { return TrayXPosition(Tray(), elementIndex); }

int CharactersMenuUI::GetElementCount() { return TrayCount(Tray()); }

bool CharactersMenuUI::IsInSelection(Draggable2DPawn* pawn, int& index) { return TrayHolds(Tray(), pawn, index); }

// What shows

void CharactersMenuUI::UpdateButtons(bool /*currentlyDragging*/) {
    const bool emptySpot = ShowEmptySpot();
    // An empty row with a custom character still free offers the first-character button alone. If
    // none is free, the code below runs instead and hides the add button too.
    if (GetElementCount() == 0 && emptySpot) {
        SetShown(firstEmptyCharacterButton, true);
        SetShown(addButtonObject, false);
        SetShown(editButtonObject, false);
        SetShown(editButtonCharacterObject, false);
        SetShown(deleteButtonObject, false);
        return;
    }
    SetShown(firstEmptyCharacterButton, false);
    SetShown(addButtonObject, emptySpot);
    CharacterSelection* tray = Tray();
    const Draggable2DCharacter* selected = tray ? tray->GetHeldCharacter(_currentSelection) : nullptr;
    // Edit and delete follow the selected character, add follows the library: with a ready-made
    // character selected and a custom one free, add shows while edit and delete are hidden.
    const bool made = selected && selected->IsCustomized();
    SetShown(editButtonCharacterObject, made);
    SetShown(editButtonObject, made);
    SetShown(deleteButtonObject, made);
}

void CharactersMenuUI::UpdateHighlightsForSelection() {
    CharacterSelection* tray = Tray();
    if (!tray) return;
    const std::vector<Draggable2DCharacter*> characters = tray->GetHeldItemsAsCharacters();
    for (std::size_t i = 0; i < characters.size(); ++i) {
        Draggable2DCharacter* character = characters[i];
        if (!character) continue;
        // Custom slots not made yet stay out of sight.
        if (const CharacterData* data = character->CharacterData(); data && data->isCustom)
            character->GetGameObject()->SetActive(character->IsCustomized());
        auto* outline = character->GetComponentInChildren<CharacterOutline>(true);
        // Just the renderer is switched, so the outline object stays in place for the next
        // selection. With _currentSelection at 2, the third character's outline is on and the
        // others are off.
        if (Engine::MeshRenderer* renderer = outline ? outline->Renderer() : nullptr)
            renderer->SetEnabled(static_cast<int>(i) == _currentSelection);
    }
}

void CharactersMenuUI::OnCharactersInitialized() {
    CharacterSelection* tray = Tray();
    const Engine::ObjectTemplate* outline = outlineTemplate.Get();
    const int count = GetElementCount();
    // A missing tray or template ends the loop at once, yet the remembered position and the
    // selection are still handled below.
    for (int i = 0; tray && outline && i < count; ++i) {
        Draggable2DCharacter* character = tray->GetHeldCharacter(i);
        Engine::SkeletonAnimation* skeleton = character ? character->SkeletonAnimation() : nullptr;
        if (!skeleton) continue;
        Engine::GameObject* made = Engine::Instantiate(outline, skeleton->GetTransform());
        auto* drawn = made ? made->GetComponent<CharacterOutline>() : nullptr;
        if (!drawn) continue;
        drawn->referenceRenderer = skeleton;
        // The slight depth offset keeps the outline out of the character's own plane.
        made->GetTransform()->SetLocalPosition({0, 0, 0.001f});
        // Starts off; UpdateHighlightsForSelection turns on the selected one.
        if (Engine::MeshRenderer* own = drawn->Renderer()) own->SetEnabled(false);
    }
    RestoreRememberedPosition();
    UpdateSelection(true, false);
}

// Deleting

void CharactersMenuUI::OnDeleteCharacter() {
    CharacterSelection* tray = Tray();
    Draggable2DCharacter* character = tray ? tray->GetHeldCharacter(_currentSelection) : nullptr;
    if (!character) return;
    // The character is fixed here, at the tap, so a selection that changes while the question is
    // up doesn't change who is deleted.
    Engine::StartRoutine(this, DeleteRoutine(this, character));
}

Engine::Routine CharactersMenuUI::DeleteRoutine(Engine::Weak<CharactersMenuUI> self, Engine::Weak<Draggable2DCharacter> character) {
    Engine::Weak<LayeredUI> popup =
        PopupTemplateUI::Exists() ? PopupTemplateUI::Instance()->ShowPopup(PopupTemplateUI::TemplateType::DeleteConfirm) : nullptr;
    if (!popup) {
        Debug::LogError("[CharactersMenuUI] there is no delete question to ask; nothing is deleted");
        co_return;
    }
    auto answered = PopupUI::WhileShown(popup);
    co_await answered;
    // A popup that is already gone gives null here and counts as a no, like a popup of another
    // class.
    const auto* question = dynamic_cast<const DeleteConfirmUI*>(popup.Get());
    if (!question || !question->Result()) co_return;
    // The screen or the character may have gone while the question was up.
    if (!self || !character) co_return;
    self->Delete(*character);
}

// Works from the outside in: the tray entry, then the saved data, then the object itself. The
// saved keys and the draggable are read from the character, so Destroy has to come after them.
void CharactersMenuUI::Delete(Draggable2DCharacter& character) {
    CharacterSelection* tray = Tray();
    // The index is looked up now, because the tray may have changed during the question. A
    // character no longer in it returns here with nothing touched.
    int index = -1;
    if (!tray || !IsInSelection(&character, index)) return;
    tray->RemoveActorFromTray(index);
    // Without a save manager or an active slot the saved data is skipped, and the character still
    // leaves the tray and the scene.
    const SaveSlotRef slot = SaveManager::Exists() ? SaveSlotRef::Active() : SaveSlotRef();
    StorageContainer* storage = slot ? slot->Storage() : nullptr;
    if (storage) {
        // An empty chunk brings that scene object back in its home scene.
        for (Base2DActor* held : {character.HeldObjectRight(), character.HeldObjectLeft()})
            if (held && !held->PreviousSceneId.empty()) storage->GetChunk("deletedItem:" + held->PreviousSceneId);
        // The character's own record goes: an ID of "c7" removes the chunk "actor:c7".
        storage->RemoveChunk("actor:" + character.ID());
    }
    tray->RemoveActorChildFromTray(character.Draggable());
    Engine::Object::Destroy(character.GetGameObject());
    // The removal can leave _currentSelection on a different character or past the end, so the
    // selection is worked out again.
    UpdateSelection(true, false);
}

// Creating

void CharactersMenuUI::GoToCreateCharacter() {
    const CharacterDataLibrary* library = _characterLibrary.Get();
    // Without a save manager there is nowhere to leave an id, and the creator's area is loaded
    // without one.
    if (SaveManager::Exists()) {
        const CharacterData* free = library ? library->GetFirstUninitializedCharacter() : nullptr;
        const std::string id = free ? free->id.Value() : std::string();
        if (id.empty()) {
            // The button shows only while one is free: an empty id would open the creator on nobody.
            Debug::LogWarning("[CharactersMenuUI] no custom character is left to create");
            return;
        }
        const SaveSlotRef slot = SaveSlotRef::Active();
        std::shared_ptr<StorageChunk> chunk;
        std::string key;
        // Splits the dotted path into a chunk and the key inside it. The id goes under that key
        // and the in_selection flag beside it in the same chunk, both before Load, because the
        // creator reads the id from this path.
        if (slot && slot->Storage() && slot->Storage()->TryGetChunkFromPath(MemoryKey(), chunk, key) && chunk) {
            chunk->SetString(key, id);
            chunk->SetBool("in_selection", true);
        }
    }
    if (LoadArea* load = CharacterCreationLoadArea.Get()) load->Load();
}

} // namespace Veltra::UI
