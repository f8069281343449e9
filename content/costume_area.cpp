/*
 * Builds the screen where the farmer is dressed and puts the saved result on the farm's character.
 * A tab raises an integer event that tells the menu which kind of piece to list, a click on a
 * piece goes through its button, and a second event makes the menu mark what is worn. Confirm and
 * Cancel act on the manager, which works on the preview's mixer, and Home leaves through the
 * scene's LoadArea with a save. Later, WearTheSavedCostume reads the stored skin names and turns
 * them into parts of the character library. The events must be created before a screen is built,
 * because the builders look them up by name.
 */
#include "content/costume_area.h"

#include "content/menu_area.h"
#include "content/actor_building.h"
#include "content/game_modes.h"
#include "content/props.h"
#include "content/scenes.h"
#include "content/ui_building.h"

#include "actors/characters/character_data_library.h"
#include "actors/characters/character_part_data.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/mixer/char_mixer.h"
#include "actors/mixer/mix_and_match_button.h"
#include "actors/mixer/mix_match_manager.h"
#include "actors/mixer/mix_match_menu_manager.h"
#include "actors/mixer/skin_piece_holder.h"
#include "engine/assets/addressables.h"
#include "engine/assets/game_event.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/skeleton/skeleton_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/areas/area_collection.h"
#include "flow/areas/load_area.h"
#include "flow/areas/menu_area.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "flow/save/storage_value.h"
#include "ui/layers/layered_ui.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

namespace {

const AssetReference kCostumeScene{"3f6a9c12-7d4e-4b85-a1c3-9e2b5d7f0a68", "scenes/costume"};
const char* const kCostumeSceneName = "Costume";
// The preview, the piece buttons and the large pieces all load this one skeleton, so a skin name
// means the same thing in each of them.
const char* const kVillagerSkeleton = "VillagerSkeleton";
// These two events are the only link from tabs and piece buttons to the menu. The sender and the
// listener each find the event by name and hold no pointer to each other.
const char* const kCategoryEvent = "CostumeCategory";
const char* const kPieceSwitched = "CostumePieceSwitched";


// One skeleton unit is this many canvas pixels at scale 1.
constexpr float kPreviewScale = 2.5f;
// A piece in the row is drawn at about a third of the preview's scale: 0.8 / 2.5 = 0.32.
constexpr float kPieceScale = 0.8f;

// Puts both anchors on one point, so the object keeps its own size and its position counts from
// that point of the parent. Home, for example, is pinned to the top left corner {0, 1} and moved
// 90 right and 60 down from there.
void Pin(GameObject* object, Vector2 anchor, Vector2 position) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
}

SkeletonGraphic* UISkeleton(GameObject* object) {
    auto* graphic = object->AddComponent<SkeletonGraphic>();
    graphic->SetSkeletonDataAsset(Assets::Find<SkeletonDataAsset>(kVillagerSkeleton));
    // The drawing must not catch pointer hits, or it would cover the button face that lies behind
    // it.
    graphic->SetRaycastTarget(false);
    return graphic;
}

// A piece of the menu: a paper square showing the piece, with a green bar under it while worn.
ObjectTemplate* PieceButtonTemplate() {
    return ObjectTemplate::Create("PieceButton", [](GameObject& root) {
        RectTransform::Ensure(&root)->SetSizeDelta({160, 160});
        auto* face = root.AddComponent<Image>();
        face->SetColor(kPaper);
        auto* click = root.AddComponent<Button>();
        click->SetTargetGraphic(face);
        auto* button = root.AddComponent<MixAndMatchButton>();
        button->_itemSwitch = Assets::Find<VoidGameEvent>(kPieceSwitched);
        // The rect has no size and only sets the skeleton's origin. The square reaches 80 below
        // its centre, so at -75 the origin lies 5 above the lower edge.
        GameObject* piece = UIRect("Piece", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, -75});
        piece->GetTransform()->SetLocalScale({kPieceScale, kPieceScale, 1});
        button->skeleton = UISkeleton(piece);
        // The anchors span the lower edge, so the width follows the button. With a height of 12
        // and its middle at 6, the bar covers the lowest 12 pixels of the square.
        GameObject* outline = UIRect("Outline", root.GetTransform(), {0, 0}, {1, 0}, {0, 12}, {0, 6});
        outline->AddComponent<Image>()->SetColor(kGo);
        outline->GetComponent<Image>()->SetRaycastTarget(false);
        // Starts hidden. The button keeps the reference so that the bar can be shown while its
        // piece is worn.
        outline->SetActive(false);
        button->outline = outline;
        click->onClick.Add([button = Weak<MixAndMatchButton>(button)] {
            if (button) button->SendItemInfo();
        });
    });
}

void CategoryTab(Transform* parent, const char* name, const char* text, int index, float x) {
    Button* tab = UIButton(name, parent, text, {200, 80}, {x, 250}, kSoft);
    auto* selection = tab->GetGameObject()->AddComponent<MenuSkinTypeSelectionButtons>();
    selection->onClick = Assets::Find<IntGameEvent>(kCategoryEvent);
    // This number travels with the event and reaches ShiftMenu, which chooses the list by it. The
    // order 0, 1, 2 for hats, tops and trousers is therefore part of the agreement with the menu,
    // not just the order on screen.
    selection->index = index;
    tab->onClick.Add([selection = Weak<MenuSkinTypeSelectionButtons>(selection)] {
        if (selection) selection->clicked();
    });
}

// The farmer's own face and hair under the costume.
CharMixer* Preview(Transform* parent) {
    GameObject* preview = UIRect("Farmer", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-420, -300});
    preview->GetTransform()->SetLocalScale({kPreviewScale, kPreviewScale, 1});
    UISkeleton(preview);
    // The mixer goes on the object that already carries the skeleton graphic.
    auto* mixer = preview->AddComponent<CharMixer>();
    mixer->baseSkin = "base/skin_light";
    // Clearing this and the eye and nose lists below removes whatever the mixer holds by default,
    // so only the skins named here make up the farmer.
    mixer->eyelidsSkin.clear();
    mixer->hairSkins = {"base/hair_brown"};
    mixer->eyesSkins.clear();
    mixer->noseSkins.clear();
    mixer->hatSkin = "accessories/straw";
    mixer->clothesSkin = "clothes/checked";
    mixer->pantsSkin = "legs/dungarees";
    return mixer;
}

ObjectTemplate* CostumeScreen(ObjectTemplate* pieceButton) {
    return ObjectTemplate::Create("CostumeScreen", [pieceButton](GameObject& root) {
        RectTransform* full = RectTransform::Ensure(&root);
        // Anchors in opposite corners with a size delta of zero make the screen exactly as large
        // as its parent.
        full->SetAnchorMin({0, 0});
        full->SetAnchorMax({1, 1});
        full->SetSizeDelta({0, 0});
        root.AddComponent<Veltra::UI::LayeredUI>();
        // At the top right, clear of the tabs.
        UILabel(UIRect("Title", root.GetTransform(), {1, 1}, {1, 1}, {260, 80}, {-150, -55}), "Costume", 48, kInk);
        CharMixer* mixer = Preview(root.GetTransform());

        GameObject* row = UIRect("Pieces", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 160}, {120, 110});
        auto* layout = row->AddComponent<HorizontalLayoutGroup>();
        layout->SetSpacing(20);
        // With all four flags off, the row places the buttons but leaves their size alone. Three
        // squares of 160 with two gaps of 20 take 520 of the row's 560 pixels.
        layout->SetChildControlWidth(false);
        layout->SetChildControlHeight(false);
        layout->SetChildForceExpandWidth(false);
        layout->SetChildForceExpandHeight(false);
        auto* manager = row->AddComponent<MixMatchManager>();
        auto* menu = row->AddComponent<MixMatchMenuManager>();
        // Manager and menu refer to each other, so both components are added before either is
        // filled in.
        manager->currentChar = mixer;
        manager->menu = menu;
        menu->manager = manager;
        menu->buttonTemplate = pieceButton;
        // The menu opens on the hats, the kind that the tab with index 0 stands for.
        menu->activeMenu = CharMixer::ItemType::accessories;
        // The events are shared assets and not part of this screen, so both listeners hold the
        // menu weakly and do nothing once it is gone.
        Assets::Find<IntGameEvent>(kCategoryEvent)->AddListener([menu = Weak<MixMatchMenuManager>(menu)](const int& index, Object* source) {
            if (menu) menu->ShiftMenu(source, index);
        });
        Assets::Find<VoidGameEvent>(kPieceSwitched)->AddListener([menu = Weak<MixMatchMenuManager>(menu)](Object*) {
            if (menu) menu->HighLightActiveSkinsButton();
        });

        CategoryTab(root.GetTransform(), "Hats", "Hats", 0, -220);
        CategoryTab(root.GetTransform(), "Tops", "Tops", 1, 0);
        CategoryTab(root.GetTransform(), "Trousers", "Trousers", 2, 220);

        Button* confirm = UIButton("Confirm", root.GetTransform(), "Confirm", {220, 90}, {440, -290}, kGo);
        // The manager settles the skin first and the menu redraws its marks after that, so the
        // bars show the result. Cancel keeps the same order: marked before the reload, the bars
        // would still show the pieces just given up.
        confirm->onClick.Add([manager = Weak<MixMatchManager>(manager), menu = Weak<MixMatchMenuManager>(menu)] {
            if (manager) manager->SetFinalSkin();
            if (menu) menu->HighLightActiveSkinsButton();
        });
        Button* cancel = UIButton("Cancel", root.GetTransform(), "Cancel", {220, 90}, {190, -290}, kPaper);
        cancel->onClick.Add([manager = Weak<MixMatchManager>(manager), menu = Weak<MixMatchMenuManager>(menu)] {
            if (manager) manager->ReloadOriginal();
            if (menu) menu->HighLightActiveSkinsButton();
        });
        Button* home = UIButton("Home", root.GetTransform(), "Home", {180, 80}, {0, 0}, kPaper);
        Pin(home->GetGameObject(), {0, 1}, {90, -60});
        // The LoadArea sits on the scene's root and not in this template, so it is looked up at
        // the moment of the click. Without one, the button does nothing.
        home->onClick.Add([] {
            if (auto* leave = FindObjectOfType<LoadArea>()) leave->Load();
        });
        // Last: the menu lists its pieces once everything above is there.
        GameObject::Create("Ready", root.GetTransform())->SetTag(MixMatchMenuManager::ReadyTag);
    });
}

// The piece alone, large, on the right of the screen.
void PieceHolder(const char* name, CharMixer::ItemType type) {
    GameObject* object = GameObject::Create(name);
    object->SetTag(SkinPieceHolder::Tag);
    // All three holders stand on the same spot and differ in their itemType. They are world
    // objects outside the canvas, hence the SkeletonRenderer where the screen uses a
    // SkeletonGraphic.
    object->GetTransform()->SetPosition({6.2f, -1.6f, 0});
    object->GetTransform()->SetLocalScale({2, 2, 1});
    auto* skeleton = object->AddComponent<SkeletonRenderer>();
    skeleton->SetSkeletonDataAsset(Assets::Find<SkeletonDataAsset>(kVillagerSkeleton));
    skeleton->SetSortingOrder(5);
    object->AddComponent<SkinPieceHolder>()->itemType = type;
}

// The main menu's key: D ("dress") opens the costume scene (a menu keeps nothing, so it leaves unsaved).
// The first part of the library, other than a whole costume, that draws `skin`.
CharacterPartData* PartDrawing(const CharacterDataLibrary& library, const std::string& skin) {
    for (const auto& weak : library.characterParts) {
        CharacterPartData* part = weak.Get();
        // Entries whose part is gone are passed over. A whole costume may list the same skin among
        // others, and choosing it would bring along more than the one piece asked for.
        if (!part || part->partType == CharacterPartType::Full) continue;
        if (std::find(part->skins.begin(), part->skins.end(), skin) != part->skins.end()) return part;
    }
    return nullptr;
}

} // namespace

void WearTheSavedCostume(PlayArea* farm, Draggable2DCharacter* character) {
    WhenFarmLoaded(farm, *character->GetGameObject(), [self = Weak<Draggable2DCharacter>(character)](Object*) {
        const SaveSlotRef slot = SaveSlotRef::Active();
        StorageContainer* storage = slot ? slot->Storage() : nullptr;
        const CharacterDataLibrary* library = self ? self->CharacterLibrary() : nullptr;
        // Without an active slot, its storage, the character or its library there is nothing to
        // apply, and the character stays as it was built.
        if (!storage || !library) return;
        // The chunk belongs to one character: an ID of "abc" gives "actor:abc". The costume has to
        // have been stored under the same ID to be found.
        const std::string chunkId = "actor:" + self->CharacterID();
        if (!storage->HasChunk(chunkId)) return;
        StorageChunk& chunk = *storage->GetChunk(chunkId);
        // The chunk can exist without a costume in it, so the flag must be both present and true
        // before the skin keys are read.
        if (!chunk.HasKey(MixMatchManager::IsCostumeKey) || !ReadOrDefault(chunk, MixMatchManager::IsCostumeKey, false)) return;
        std::vector<CharacterPartData*> parts;
        // Each piece stands alone: a missing key, or a skin that no part draws, drops that piece
        // and leaves the others.
        for (const char* key : {MixMatchManager::HeadSkinKey, MixMatchManager::BodySkinKey, MixMatchManager::PantsSkinKey}) {
            if (!chunk.HasKey(key)) continue;
            if (CharacterPartData* part = PartDrawing(*library, ReadOrDefault(chunk, key, std::string()))) parts.push_back(part);
        }
        // An empty list is not passed on, so a costume with no matching part leaves the present
        // look in place.
        if (!parts.empty()) self->SetActiveParts(parts);
    });
}

void AddCostumeKey(GameObject& mainMenuRoot) { LeaveOnKey(mainMenuRoot, kCostumeScene, KeyCode::D); }

void RegisterCostumeArea() {
    // Both events are created before any builder can run, since CostumeScreen uses the result of
    // its lookup straight away.
    Assets::Create<IntGameEvent>(kCategoryEvent);
    Assets::Create<VoidGameEvent>(kPieceSwitched);
    ObjectTemplate* screen = CostumeScreen(PieceButtonTemplate());
    Addressables::RegisterScene(kCostumeScene.runtimeKey, kCostumeSceneName);
    // The index -1 keeps this scene out of the numbered ones; it is reached through its
    // addressable key.
    Scenes::Register({kCostumeSceneName, -1, [screen](Scene) {
                          GameObject* root = GameObject::Create(kCostumeSceneName);
                          auto* menu = root->AddComponent<MenuArea>();
                          menu->_rootScene = kCostumeScene;
                          menu->_collection = Assets::Find<AreaCollection>(kAreas);
                          menu->_menuTemplate = screen;
                          AreaSettings();
                          MainCamera(Color(0.95f, 0.85f, 0.7f, 1));
                          SceneRootUI();
                          PieceHolder("HatPiece", CharMixer::ItemType::accessories);
                          PieceHolder("TopPiece", CharMixer::ItemType::clothes);
                          PieceHolder("TrousersPiece", CharMixer::ItemType::legs);
                          // The costume is the child's: home saves it into the slot.
                          AddSaveGame(root);
                          // This is the component that the Home button finds. The save flag makes
                          // leaving by it write the slot before the main menu loads.
                          auto* toMenu = root->AddComponent<LoadArea>();
                          toMenu->areaScene = kMainMenuScene;
                          toMenu->saveBeforeLoading = true;
                      }});
}

} // namespace Farmyard::Content
