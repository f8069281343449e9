/*
 * Dresses one character and saves it after every change. Activate finds the area, the camera and
 * the character's id, gives that id to the area's character and loads it behind a held loading
 * screen; OnUpdate then keeps the character on its UI anchor. Choosing a tab rebuilds the grid of
 * part buttons, and a tap on a button swaps the part, starts a save and plays a sound. The id must
 * be set before any load or save, because the storage chunk is named after it. The loading hold is
 * tracked by a flag, so each way out can release it without checking the others.
 */
#include "ui/menus/make_character_menu_ui.h"

#include "actors/characters/character_data.h"
#include "actors/characters/character_data_library.h"
#include "actors/characters/character_part_data.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "actors/drag/hoistel_config.h"
#include "core/id/unique_id.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/make_character_area.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "flow/sound/sound_manager.h"
#include "ui/menus/character_part_button.h"
#include "ui/menus/character_part_type_button.h"

#include <memory>

namespace Veltra::UI {

using Engine::Debug;

namespace {

const char* const kNoFreeCharacter =
    "Could not get an uninitialized character. This scene should not be visitable during normal game play if the "
    "player has the maximum amount of custom characters already. Was this scene opened directly from the editor?";

// The text stored at the dotted `path` of the active slot; empty when there is none (a value of
// another kind is no id).
std::string StoredText(const std::string& path) {
    const SaveSlotRef slot = SaveSlotRef::Active();
    StorageContainer* storage = slot ? slot->Storage() : nullptr;
    std::shared_ptr<StorageChunk> chunk;
    std::string key;
    // The path is resolved into a chunk and the key inside it; a missing slot, an empty path or an
    // unresolved path all give an empty text.
    if (!storage || path.empty() || !storage->TryGetChunkFromPath(path, chunk, key) || !chunk) return {};
    return chunk->GetPropertyType(key) == StorageChunk::PropertyType::String ? chunk->GetString(key) : std::string();
}

// The actor chunk of the character in the active slot, made when missing; none without a slot.
std::shared_ptr<StorageChunk> ActorChunk(Draggable2DCharacter& character) {
    const SaveSlotRef slot = SaveSlotRef::Active();
    StorageContainer* storage = slot ? slot->Storage() : nullptr;
    // The name follows the character's current id, so this must run after SetID, as it does in
    // Activate.
    return storage ? storage->GetChunk("actor:" + character.CharacterID()) : nullptr;
}

} // namespace

void MakeCharacterMenuUI::OnStart() {
    LayeredUI::OnStart();
    if (dragConfig) Studio::Brackwell::Hoistel::Data::HoistelConfig::Init(dragConfig.Get());
}

void MakeCharacterMenuUI::Activate(LayeredUIController* parent) {
    LayeredUI::Activate(parent);
    HoldLoadingScreen();
    // The hold ends here on each error below: nothing else would end it.
    AreaCollection* liveAreas = areas.Get();
    // Remembered for the frame update, the taps and the saves, which do nothing to a character
    // while it is null.
    _area = dynamic_cast<MakeCharacterArea*>(liveAreas ? liveAreas->FirstActiveAndEnabled() : nullptr);
    if (!_area) {
        Debug::LogError("[MakeCharacterMenuUI] Failed to find active area of type MakeCharacterArea");
        ReleaseLoadingScreen();
        return;
    }
    MainCameraCollection* cameras = mainCameras.Get();
    // OnUpdate needs this camera to turn the anchor's screen position into a world position.
    _mainCamera = cameras ? cameras->FirstActiveAndEnabled() : nullptr;
    if (!_mainCamera) {
        Debug::LogError("[MakeCharacterMenuUI] no active main camera found");
        ReleaseLoadingScreen();
        return;
    }
    // A remembered selection wins; the library is asked for a free character only when no id is
    // stored.
    std::string id = StoredText(lastSelectedCharacterKey.Value());
    if (id.empty()) {
        const CharacterDataLibrary* library = characterLibrary.Get();
        const CharacterData* free = library ? library->GetFirstUninitializedCharacter() : nullptr;
        if (!free) {
            Debug::LogError(kNoFreeCharacter);
            ReleaseLoadingScreen();
            return;
        }
        id = free->id.Value();
    }

    Draggable2DCharacter* character = _area->Character();
    if (!character) {
        Debug::LogError("[MakeCharacterMenuUI] the MakeCharacterArea has no character to dress");
        ReleaseLoadingScreen();
        return;
    }
    // Must come before the chunk is fetched below, or the character would load from the chunk of
    // its previous id.
    if (ID::UniqueID* uniqueId = character->UniqueID()) {
        uniqueId->SetID(id);
        uniqueId->randomizeOnAwake = false;
    }
    // Without a save slot the character stays as the area shows it, and the tabs still open.
    // Nothing here waits for the load to finish; the timed hold below covers its first half
    // second.
    if (std::shared_ptr<StorageChunk> chunk = ActorChunk(*character)) {
        character->SetHeldObjectsEnabled(false);
        character->Load(chunk, this, {});
    }

    SelectPartType(CharacterPartType::Head);
    // An earlier timer would end the new hold too soon: with activations at 0 and 0.3 s, the first
    // would release at 0.5 s instead of 0.8 s.
    if (_hold.IsRunning()) Engine::StopRoutine(_hold);
    _hold = Engine::StartRoutine(this, ReleaseAfterHold(this));
}

// Runs every frame so that the character follows the anchor when the layout or the camera moves.
// The anchor's position goes to screen pixels and from there into the world of the main camera.
void MakeCharacterMenuUI::OnUpdate() {
    const MainCamera* mainCamera = _mainCamera.Get();
    const Engine::Camera* camera = mainCamera ? mainCamera->Camera() : nullptr;
    MakeCharacterArea* area = _area.Get();
    Draggable2DCharacter* character = area ? area->Character() : nullptr;
    Base2DActor::Hoistel* draggable = character ? character->Draggable() : nullptr;
    const Engine::RectTransform* anchor = characterRoot.Get();
    if (!camera || !draggable || !anchor) return;
    // No camera is passed because the anchor lies on a screen-space canvas.
    const Engine::Vector2 screen =
        Engine::RectTransformUtility::WorldToScreenPoint(nullptr, anchor->GetTransform()->Position());
    const Engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Only x and y are used; the depth given to the conversion above does not reach the character.
    draggable->ImmediatelyUpdatePosition({world.x, world.y});
}

void MakeCharacterMenuUI::OnDisable() {
    // Hidden or gone before the hold ended: its routine stopped with the object.
    ReleaseLoadingScreen();
    LayeredUI::OnDisable();
}

void MakeCharacterMenuUI::OnHeadClicked() { SelectPartType(CharacterPartType::Head); }
void MakeCharacterMenuUI::OnBodyClicked() { SelectPartType(CharacterPartType::Body); }
void MakeCharacterMenuUI::OnLegsClicked() { SelectPartType(CharacterPartType::Legs); }

// Builds a new part list with the tapped part in place of the first one of its type, keeping the
// order. With parts head A, body B and legs C, a tap on body D gives A, D, C. Parts that no longer
// exist are dropped from the list.
void MakeCharacterMenuUI::OnPartClicked(CharacterPartData* partData) {
    MakeCharacterArea* area = _area.Get();
    Draggable2DCharacter* character = area ? area->Character() : nullptr;
    if (!character || !partData) return;
    std::vector<CharacterPartData*> parts;
    bool replaced = false;
    for (const auto& weak : character->ActiveParts()) {
        CharacterPartData* part = weak.Get();
        if (!part) continue;
        if (!replaced && part->partType == partData->partType) {
            part = partData;
            replaced = true;
        }
        parts.push_back(part);
    }
    // A character that had no part of this type gains one at the end.
    if (!replaced) parts.push_back(partData);
    character->SetActiveParts(parts);
    // Started after the new parts are set, so the save includes them. The tap does not wait for
    // it.
    Engine::StartRoutine(this, SaveCharacter(this));

    SoundSet* sound = nullptr;
    // The sound follows the open tab, whose parts are the ones the grid offers.
    switch (_currentPartType) {
    case CharacterPartType::Head: sound = headPartSFX.Get(); break;
    case CharacterPartType::Body: sound = bodyPartSFX.Get(); break;
    case CharacterPartType::Legs: sound = legsPartSFX.Get(); break;
    default: break;
    }
    if (sound) SoundManager::PlaySound(sound);
}

void MakeCharacterMenuUI::SelectPartType(CharacterPartType type) {
    // Set first, because RebuildGrid reads it for both the part list and the tab icons.
    _currentPartType = type;
    RebuildGrid();
}

void MakeCharacterMenuUI::RebuildGrid() {
    Engine::GridLayoutGroup* grid = contentGrid.Get();
    Engine::Transform* content = grid ? grid->GetTransform() : nullptr;
    // The walk by index relies on a destroyed child staying in the list until the loop is done.
    if (content)
        for (int i = 0; i < content->ChildCount(); ++i) Engine::Object::Destroy(content->GetChild(i)->GetGameObject());

    // The list is refilled even when there is no grid or template to show it.
    _parts.clear();
    if (const CharacterDataLibrary* library = characterLibrary.Get())
        for (CharacterPartData* part : library->GetCharacterParts(_currentPartType)) _parts.emplace_back(part);
    const Engine::ObjectTemplate* buttonTemplate = partButtonTemplate.Get();
    if (content && buttonTemplate) {
        // Each button's callback holds the menu weakly, so a tap that arrives after the menu is
        // gone does nothing.
        const Engine::Weak<MakeCharacterMenuUI> self = this;
        for (const auto& part : _parts) {
            Engine::GameObject* made = Engine::Instantiate(buttonTemplate, content);
            auto* button = made ? made->GetComponent<CharacterPartButton>() : nullptr;
            // The same template serves every part, so the loop stops at the first failure instead
            // of logging it once per part. The tab icons below are still updated.
            if (!button) {
                Debug::LogError("[MakeCharacterMenuUI] the part button template has no CharacterPartButton");
                break;
            }
            button->SetCharacterPartButton(part.Get(), [self](CharacterPartData* chosen) {
                if (self) self->OnPartClicked(chosen);
            });
        }
    }

    const std::pair<CharacterPartTypeButton*, CharacterPartType> tabs[] = {{headButton.Get(), CharacterPartType::Head},
                                                                         {bodyButton.Get(), CharacterPartType::Body},
                                                                         {legsButton.Get(), CharacterPartType::Legs}};
    for (auto [tab, type] : tabs) {
        if (!tab) continue;
        if (type == _currentPartType)
            tab->SetSelectedIcon();
        else
            tab->SetUnselectedIcon();
    }
}

void MakeCharacterMenuUI::HoldLoadingScreen() {
    // Without a controller the flag stays false and the later release does nothing.
    if (!Loading::LoadingController::Exists()) return;
    Loading::LoadingController::Instance()->additionalSceneLoadingBlocker = true;
    _holdsLoadingBlocker = true;
}

void MakeCharacterMenuUI::ReleaseLoadingScreen() {
    // The timer, the activation errors and OnDisable all come here. Only the first call after a
    // hold clears the blocker; later ones leave it alone, even if something else has set it since.
    if (!_holdsLoadingBlocker) return;
    _holdsLoadingBlocker = false;
    if (Loading::LoadingController::Exists()) Loading::LoadingController::Instance()->additionalSceneLoadingBlocker = false;
}

// Waits out the hold, then releases through a weak reference, since the menu may be gone by then.
Engine::Routine MakeCharacterMenuUI::ReleaseAfterHold(Engine::Weak<MakeCharacterMenuUI> self) {
    co_await Engine::WaitSeconds(LoadingHoldSeconds);
    if (self) self->ReleaseLoadingScreen();
}

Engine::Routine MakeCharacterMenuUI::SaveCharacter(Engine::Weak<MakeCharacterMenuUI> self) {
    MakeCharacterArea* area = self ? self->_area.Get() : nullptr;
    Draggable2DCharacter* character = area ? area->Character() : nullptr;
    std::shared_ptr<StorageChunk> chunk = character ? ActorChunk(*character) : nullptr;
    if (!chunk) {
        Debug::LogWarning("[MakeCharacterMenuUI] no active save slot: the character is not saved");
        co_return;
    }
    // The local chunk pointer keeps the chunk alive while the save is polled once per frame. A
    // failed save is only logged: the character keeps its new parts on screen.
    Engine::Promise<void> saved = character->Save(chunk, self.Get(), {});
    while (saved.IsPending()) co_await Engine::NextFrame();
    if (saved.IsRejected()) Debug::LogError("[MakeCharacterMenuUI] the character was not saved: " + saved.Error());
}

} // namespace Veltra::UI
