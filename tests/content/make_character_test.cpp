// The character creator as a child plays it: the `--input` session from the main menu, the slot
// file it leaves, and the farm's character tray of the next start.
#include "actors/characters/character_data_library.h"
#include "actors/characters/character_part_data.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "flow/areas/make_character_area.h"
#include "flow/loading/loading_controller.h"
#include "flow/save/slot_file.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"
#include "flow/sound/sound_set.h"
#include "tests/support/content_run.h"
#include "tests/support/session_run.h"
#include "tests/support/temp_folder.h"
#include "ui/layers/layered_ui_controller.h"
#include "ui/menus/character_part_button.h"
#include "ui/menus/character_part_type_button.h"
#include "ui/menus/make_character_menu_ui.h"
#include "ui/selection/object_selection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ReadSlot;
using Farmyard::Testing::SeedSession;
using Farmyard::Testing::SessionRun;
using Farmyard::Testing::TempFolder;
using Veltra::UI::CharacterPartButton;
using Veltra::UI::MakeCharacterMenuUI;

// The creator is up, past its half second behind the loading screen, by this frame of the session.
constexpr int kCreatorUp = 740;
// The session's last tap (Home) is at 840; the main menu is up well before this frame.
constexpr int kSessionEnd = 1150;
const char* const kOpenTheCreator = "370 key M down\n372 key M up\n";

void StepTo(SessionRun& program, int frame) {
    while (static_cast<int>(Time::FrameCount()) < frame) program.runtime.Step();
}

bool Loading() {
    return Loading::LoadingController::Exists() && Loading::LoadingController::Instance()->IsLoading();
}

MakeCharacterMenuUI* Creator() { return FindObjectOfType<MakeCharacterMenuUI>(); }

Draggable2DCharacter* Dressed() {
    MakeCharacterMenuUI* menu = Creator();
    return menu && menu->Area() ? menu->Area()->Character() : nullptr;
}

std::string Worn(const Draggable2DCharacter& character, CharacterPartType type) {
    const CharacterPartData* part = character.GetActivePart(type);
    return part ? part->name : std::string("none");
}

std::vector<std::string> Listed(const MakeCharacterMenuUI& menu) {
    std::vector<std::string> names;
    for (const auto& part : menu.Parts()) names.push_back(part ? part->name : "gone");
    return names;
}

// Whether a clip of the sound set `name` is playing now.
bool Playing(const char* name) {
    const SoundSet* set = Assets::Find<SoundSet>(name);
    for (const AudioSource* source : FindObjectsOfType<AudioSource>())
        if (set && source->IsPlaying() && set->Contains(source->GetClip())) return true;
    return false;
}

// A slot whose two custom characters are made already.
void SeedBothCustomMade(const TempFolder& data) {
    StorageContainer slot;
    slot.GetChunk("__game_mode")->SetString("version", "1.0.0");
    for (const char* id : {"actor:custom_1", "actor:custom_2"}) slot.GetChunk(id)->SetBool("is_customized", true);
    ASSERT_TRUE(SlotFile::Write(slot, data.PathOf("slot0.dat")));
}

// The session dresses the first free custom character in a straw hat and the white coat and
// goes home; the slot keeps it made and in the character tray, and the next start finds it so
// in the farm's tray.
TEST(MakeCharacterTest, ACharacterMadeInTheCreatorIsInTheFarmTrayNextStart) {
    TempFolder data("farmyard_make_character");
    {
        SessionRun program(SeedSession("make_character.txt"), data);
        StepTo(program, kCreatorUp);
        ASSERT_EQ(Scenes::GetActive().Name(), "MakeCharacter");
        EXPECT_FALSE(Loading());
        Draggable2DCharacter* character = Dressed();
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->ID(), "custom_1");
        EXPECT_EQ(Listed(*Creator()), (std::vector<std::string>{"straw_hat", "cap"})) << "the crown is locked";

        StepTo(program, 820);
        EXPECT_EQ(Worn(*character, CharacterPartType::Head), "straw_hat");
        EXPECT_EQ(Worn(*character, CharacterPartType::Body), "vet_coat");
        EXPECT_TRUE(character->IsCustomized());
        StepTo(program, kSessionEnd);
        EXPECT_EQ(Scenes::GetActive().Name(), "MainMenu");
        EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0) << program.LogText();
    }
    const std::unique_ptr<StorageContainer> slot = ReadSlot(data);
    const std::shared_ptr<StorageChunk> made = slot->GetChunk("actor:custom_1");
    EXPECT_TRUE(made->GetBool("is_customized"));
    EXPECT_TRUE(made->GetBool("in_selection"));
    EXPECT_EQ(made->GetInt("active_part_count"), 2);

    Farmyard::Testing::NextStart next(data.Path().string());
    ASSERT_TRUE(Farmyard::Testing::StartAndGoToTheFarm(next.runtime));
    next.runtime.StepSeconds(1);
    // The character tray is closed until its HUD button opens it.
    Farmyard::Testing::TapAt(next.runtime, Farmyard::Testing::kCharactersButton);
    next.runtime.StepFrames(30);
    Draggable2DCharacter* inTray = nullptr;
    for (const auto& item : FindObjectOfType<UI::CharacterSelection>()->TrayItems())
        if (item && item->ID() == "custom_1") inTray = dynamic_cast<Draggable2DCharacter*>(item.Get());
    ASSERT_NE(inTray, nullptr) << "the farm's tray shows the character made";
    EXPECT_TRUE(inTray->Draggable()->IsInSelection());
    EXPECT_EQ(Worn(*inTray, CharacterPartType::Head), "straw_hat");
    EXPECT_EQ(Worn(*inTray, CharacterPartType::Body), "vet_coat");
    EXPECT_EQ(next.log.CountLevel(LogLevel::Error), 0);
}

// Quitting in the creator writes what was dressed there into the slot file.
TEST(MakeCharacterTest, QuittingInTheCreatorSavesTheCharacter) {
    TempFolder data("farmyard_make_character_quit");
    {
        SessionRun program(SeedSession("make_character.txt"), data);
        StepTo(program, 820);
        ASSERT_EQ(Scenes::GetActive().Name(), "MakeCharacter");
        EXPECT_TRUE(program.QuitAndSave());
        EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0) << program.LogText();
    }
    const std::unique_ptr<StorageContainer> slot = ReadSlot(data);
    const std::shared_ptr<StorageChunk> made = slot->GetChunk("actor:custom_1");
    EXPECT_TRUE(made->GetBool("is_customized"));
    EXPECT_EQ(made->GetString("active_part_1"), "vet_coat");
}

// Tabs and parts as the screen's wiring calls them: a part of another type than the open tab
// replaces the part of its own type with the open tab's sound, a second head replaces the first,
// and a tab switch lists that tab's parts on new buttons, each showing only its own region.
TEST(MakeCharacterTest, APartReplacesTheWornOneOfItsTypeAndATabListsItsParts) {
    TempFolder data("farmyard_make_character_parts");
    SessionRun program(kOpenTheCreator, data);
    StepTo(program, kCreatorUp);
    MakeCharacterMenuUI* menu = Creator();
    Draggable2DCharacter* character = Dressed();
    ASSERT_TRUE(menu && character);
    const CharacterDataLibrary* library = menu->characterLibrary.Get();
    EXPECT_FALSE(character->IsCustomized());

    ASSERT_EQ(menu->CurrentPartType(), CharacterPartType::Head);
    menu->OnPartClicked(library->FindPartData("vet_coat"));
    EXPECT_EQ(Worn(*character, CharacterPartType::Body), "vet_coat");
    EXPECT_TRUE(Playing("MakeCharacterHeadSound"));
    EXPECT_FALSE(Playing("MakeCharacterBodySound"));
    menu->OnPartClicked(library->FindPartData("straw_hat"));
    menu->OnPartClicked(library->FindPartData("cap"));
    EXPECT_EQ(Worn(*character, CharacterPartType::Head), "cap");
    EXPECT_EQ(character->ActiveParts().size(), 2u);
    EXPECT_TRUE(character->IsCustomized());

    const auto buttons = [menu] {
        std::vector<CharacterPartButton*> shown;
        Transform* grid = menu->contentGrid->GetTransform();
        for (int i = 0; i < grid->ChildCount(); ++i)
            if (auto* button = grid->GetChild(i)->GetGameObject()->GetComponent<CharacterPartButton>()) shown.push_back(button);
        return shown;
    };
    const std::vector<CharacterPartButton*> heads = buttons();
    ASSERT_EQ(heads.size(), 2u);
    menu->OnLegsClicked();
    program.runtime.Step();
    EXPECT_EQ(Listed(*menu), (std::vector<std::string>{"dungarees", "wellies"}));
    const std::vector<CharacterPartButton*> legs = buttons();
    ASSERT_EQ(legs.size(), 2u);
    for (CharacterPartButton* button : legs)
        for (CharacterPartButton* head : heads) EXPECT_NE(button, head) << "the head buttons are gone";
    EXPECT_EQ(legs[1]->PartData()->name, "wellies");
    EXPECT_EQ(menu->legsButton->image->GetSprite(), menu->legsButton->selectedSprite.Get());
    EXPECT_EQ(menu->headButton->image->GetSprite(), menu->headButton->unselectedSprite.Get());

    Skeleton* skeleton = legs[1]->characterSkeleton->GetSkeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->FindSlot("pants")->GetAlpha(), 1);
    EXPECT_EQ(skeleton->FindSlot("pants")->GetAttachment()->spriteName, "villager/wellies");
    EXPECT_EQ(skeleton->FindSlot("shirt")->GetAlpha(), 0);
    EXPECT_EQ(skeleton->FindSlot("head")->GetAlpha(), 0);

    // A tap on the wellies' button puts them on with the legs' sound.
    legs[1]->OnClicked();
    EXPECT_EQ(Worn(*character, CharacterPartType::Legs), "wellies");
    EXPECT_TRUE(Playing("MakeCharacterLegsSound"));
    EXPECT_EQ(program.log.CountLevel(LogLevel::Error), 0) << program.LogText();
}

// The loading screen never stays up: not when there is no character to make, and not when the
// screen goes before its half second is over.
TEST(MakeCharacterTest, TheLoadingScreenEndsOnEveryWayOut) {
    {
        TempFolder data("farmyard_make_character_full");
        SeedBothCustomMade(data);
        SessionRun program(kOpenTheCreator, data);
        StepTo(program, kCreatorUp);
        EXPECT_EQ(Scenes::GetActive().Name(), "MakeCharacter");
        EXPECT_FALSE(Loading());
        EXPECT_TRUE(program.log.Contains("Could not get an uninitialized character.", LogLevel::Error));
        ASSERT_NE(Dressed(), nullptr);
        EXPECT_EQ(Dressed()->ID(), "so:villager") << "no character was given to it";
    }
    {
        TempFolder data("farmyard_make_character_gone");
        SessionRun program(kOpenTheCreator, data);
        MakeCharacterMenuUI* menu = nullptr;
        for (int i = 0; i < 1000 && !(menu && menu->HoldsLoadingScreen()); ++i) {
            program.runtime.Step();
            menu = Creator();
        }
        ASSERT_TRUE(menu && menu->HoldsLoadingScreen());
        ASSERT_TRUE(Loading());
        menu->Parent()->DeactivateLayer(menu);
        program.runtime.StepFrames(5);
        EXPECT_FALSE(menu->HoldsLoadingScreen());
        EXPECT_FALSE(Loading()) << "the loading screen closed";
    }
}

} // namespace
